/*
 * Gives tests an engine they can step frame by frame on a headless platform, with helpers for
 * capturing the log, temporary files and touches. SetUp resets the global state and makes the
 * storage folder, then RestartWithScreen builds platform and engine; a test may call that again
 * for another size. Time passes only when a test steps frames.
 */
#include "support/EngineFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/MainManager.h"
#include "platform/core/Random.h"
#include "play/GameManager.h"

namespace velmora::testing {

// The listener keeps a pointer to this object, so a capture must stay where it was made and not be
// copied or moved.
LogCapture::LogCapture()
    : id_(AddLogListener([this](const std::string& text, const std::string&, LogType type) {
          entries.emplace_back(type, text);
      })) {}

LogCapture::~LogCapture() {
    RemoveLogListener(id_);
}

std::vector<std::string> LogCapture::Lines(LogType type) const {
    std::vector<std::string> lines;
    for (const auto& [entryType, text] : entries) {
        if (entryType == type) {
            lines.push_back(text);
        }
    }
    return lines;
}

// Counts entries of any type whose whole text is equal, not those that merely contain it.
int LogCapture::Count(const std::string& text) const {
    int count = 0;
    for (const auto& entry : entries) {
        count += entry.second == text ? 1 : 0;
    }
    return count;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so `pattern` holds the real path only
    // afterwards.
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string& name, const std::string& content) const {
    std::filesystem::path file = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << content;
}

void EngineFixture::SetUp() {
    SetLogToStderr(false);
    Random::SetGlobalSeed(12345);
    // The stage being played is global; every test starts from the first one.
    GameManager::CurrentWorld = 1;
    GameManager::CurrentStage = 1;
    // The folder must exist before RestartWithScreen, which reads its path. It outlives restarts,
    // so files saved before one are still there after it.
    storage = std::make_unique<TempFolder>();
    RestartWithScreen({720, 1280});
}

void EngineFixture::RestartWithScreen(Vec2 size) {
    // The engine refers to the platform, so it has to go before the platform is replaced.
    engine.reset();
    platform = std::make_unique<HeadlessPlatform>(size);
    engine = std::make_unique<Engine>(*platform);
    engine->files().SetDataFolder(DataFolder());
    engine->files().SetResourceFolder(DataFolder());
    engine->files().SetStorageFolder(storage->path());
}

void EngineFixture::TearDown() {
    engine.reset();
    platform.reset();
    SetLogToStderr(true);
}

void EngineFixture::Seconds(double seconds) {
    // Rounds up to whole frames: 0.51 s is 30.6, so 31 frames. The small subtraction keeps a
    // rounding error just above a whole number from costing an extra frame.
    int frames = static_cast<int>(std::ceil(seconds * 60.0 - 1e-6));
    Frames(frames);
}

void EngineFixture::Press(Vec2 screen, int finger) {
    platform->Press(screen, finger);
}
void EngineFixture::Release(Vec2 screen, int finger) {
    platform->Release(screen, finger);
}

void EngineFixture::Tap(Vec2 screen, int finger) {
    Press(screen, finger);
    // A frame between press and release lets the game see them as separate steps.
    Frames(1);
    Release(screen, finger);
    Frames(1);
}

MainManager* EngineFixture::StartMainManager(const std::string& dataFolder, int maxFrames) {
    engine->files().SetDataFolder(dataFolder);
    auto* main = engine->root().CreateChild("MainManager")->AddComponent<MainManager>();
    // Returns the manager even when it is still not ready after maxFrames.
    for (int frame = 0; frame < maxFrames && !main->IsReady(); ++frame) {
        Frames(1);
    }
    return main;
}

int EngineFixture::PlaysOf(const std::string& clipName) const {
    int count = 0;
    for (const auto& play : platform->audio().plays) {
        count += play.clip.find(clipName) != std::string::npos ? 1 : 0;
    }
    return count;
}

}  // namespace velmora::testing
