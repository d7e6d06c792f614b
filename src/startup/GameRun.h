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

class MainManager;
class PlayTrace;
class ScreenshotTimer;

// Everything between making the engine and running its frames that the desktop program and the
// browser page share: the seed, the folders, the language, the script, the screenshots, the
// autoplay and the scene.
class GameRun {
  public:
    // Empty when the run is ready, otherwise the one-line reason (an unknown language). A trace,
    // opened before any board, follows the game screen's board and its stage's clears.
    std::string SetUp(Engine& engine, const AppOptions& options, const GameFolders& folders,
                      std::vector<ScriptStep> script, PlayTrace* trace);
    // 0, or 1 when a screenshot asked for was not written or its time was never reached, or when
    // an autoplay run found no stage to play.
    int Outcome(const Engine& engine) const;

  private:
    const ScreenshotTimer* screenshots_ = nullptr;
    Ref<MainManager> main_;
    bool autoplay_ = false;
};

}  // namespace velmora
