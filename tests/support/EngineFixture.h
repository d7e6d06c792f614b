#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessPlatform.h"

namespace velmora {
class MainManager;
}

namespace velmora::testing {

// Collects what is logged while it lives.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> Lines(LogType type) const;
    int Count(const std::string& text) const;
    std::vector<std::pair<LogType, std::string>> entries;

  private:
    int id_;
};

// A fresh temporary folder, removed with everything in it afterwards.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    void Write(const std::string& name, const std::string& content) const;

  private:
    std::string path_;
};

// Boots the engine on the headless backend with a fixed seed, the generated data folder and a
// temporary storage folder. Every game test derives from it.
class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Rebuilds the engine for another screen size (the old scene is dropped).
    void RestartWithScreen(Vec2 size);
    void Frames(int count) { engine->StepFrames(count); }
    // Steps whole frames until at least this much game time has passed (1/60 s each).
    void Seconds(double seconds);
    void Press(Vec2 screen, int finger = 0);
    void Release(Vec2 screen, int finger = 0);
    void Tap(Vec2 screen, int finger = 0);

    // Adds the application root over this data folder and steps until it is ready or the frames
    // have passed; the caller checks which it was.
    MainManager* StartMainManager(const std::string& dataFolder, int maxFrames);
    // How often a clip whose path contains this name was played.
    int PlaysOf(const std::string& clipName) const;

    static std::string DataFolder() { return VELMORA_TEST_DATA_DIR; }

    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<TempFolder> storage;
};

}  // namespace velmora::testing
