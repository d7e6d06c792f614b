#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/ScriptPlayer.h"
#include "startup/AppOptions.h"

namespace velmora {

struct GameFolders {
    std::string data;       // map files: a folder or a URL
    std::string resources;  // pictures, sounds and fonts: always a local folder
    std::string storage;
};

class GameManager;
class MainManager;
class ScreenshotTimer;

// Everything between making the engine and running its frames that the desktop program and the
// browser page share: the seed, the folders, the language, the script, the screenshots, the
// autoplay and the scene.
class GameRun {
  public:
    // Empty when the run is ready, otherwise the one-line reason (an unknown language).
    std::string SetUp(Engine& engine, const AppOptions& options, const GameFolders& folders,
                      std::vector<ScriptStep> script);
    // 0, or 1 when a screenshot asked for was not written or its time was never reached, or when
    // an autoplay run found no stage to play.
    int Outcome(const Engine& engine) const;
    // The controller of the stage in play, once SetUp has built the scene.
    GameManager* stageController() const { return stage_; }

  private:
    GameManager* stage_ = nullptr;
    const ScreenshotTimer* screenshots_ = nullptr;
    Ref<MainManager> main_;
    bool autoplay_ = false;
};

}  // namespace velmora
