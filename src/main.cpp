#include <stdlib.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/StageListing.h"
#include "debug/PlayTrace.h"
#include "debug/StageChecker.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"
#include "platform/core/ScriptPlayer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/services/Localization.h"
#include "play/Autoplay.h"
#include "shell/AppOptions.h"
#include "shell/GameScene.h"
#include "shell/MainManager.h"

namespace velmora {
namespace {

constexpr int kBadStart = 2;
constexpr int kRunFailed = 1;

int Fail(const std::string& message) {
    std::cerr << "velmora: " << message << '\n';
    return kBadStart;
}

// Asks for each --screenshot in the frame whose time reaches it, before that frame is drawn.
class ScreenshotTimer : public EngineModule {
  public:
    explicit ScreenshotTimer(std::vector<ScreenshotRequest> requests)
        : requests_(std::move(requests)) {
        std::stable_sort(requests_.begin(), requests_.end(),
                         [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
    }
    void BeforeInput(Engine& engine) override {
        while (next_ < requests_.size() && engine.clock().Reached(requests_[next_].seconds)) {
            engine.RequestScreenshot(requests_[next_++].path);
        }
    }

    // The ones whose time the run never reached.
    std::vector<ScreenshotRequest> Untaken() const {
        return {requests_.begin() + static_cast<std::ptrdiff_t>(next_), requests_.end()};
    }

  private:
    std::vector<ScreenshotRequest> requests_;
    std::size_t next_ = 0;
};

// A run that was asked for pictures and did not make them all has failed, whatever it showed.
int ScreenshotOutcome(const Engine& engine, const ScreenshotTimer& timer) {
    for (const ScreenshotRequest& request : timer.Untaken()) {
        std::cerr << "velmora: the screenshot " << request.path << " at " << request.seconds
                  << " s was not taken: the run ended at " << engine.clock().unscaledTime()
                  << " s\n";
    }
    return engine.failedScreenshots() > 0 || !timer.Untaken().empty() ? kRunFailed : 0;
}

// An autoplay run without a stage to play has played nothing, whatever else went well.
int AutoplayOutcome(int code) {
    const MainManager* main = MainManager::instance();
    if (!main || main->catalogue().stages().empty()) {
        std::cerr << "velmora: --autoplay had nothing to play: the stage catalogue is empty\n";
        return kRunFailed;
    }
    return code;
}

std::string LanguageList() {
    std::string list;
    for (const Language& language : Localization::instance().languages()) {
        list += (list.empty() ? "" : ", ") + language.code + " " + language.name;
    }
    return list;
}

// A folder of its own for one run, removed with everything in it when the run ends.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::error_code error;
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / "velmora-run-XXXXXX").string();
        if (!error && ::mkdtemp(pattern.data())) {
            path_ = pattern;
        }
    }
    ~ScratchFolder() {
        if (!path_.empty()) {
            std::error_code error;
            std::filesystem::remove_all(path_, error);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made.
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

struct Folders {
    std::string data;
    std::string resources;
    std::string storage;
    std::unique_ptr<ScratchFolder> scratchStorage;
};

// Empty when the data folder is usable, otherwise the reason.
std::string ResolveDataFolders(const AppOptions& options, Folders& folders) {
    std::string local = Files::Join(SdlPlatform::BasePath(), "data");
    folders.data = options.data.empty() ? local : options.data;
    // Pictures, sounds and fonts never come over the network.
    folders.resources = Files::IsUrl(folders.data) ? local : folders.data;
    std::error_code error;
    if (!Files::IsUrl(folders.data) && !std::filesystem::is_directory(folders.data, error)) {
        return "the data folder " + folders.data + " does not exist";
    }
    return {};
}

// Empty when the storage folder exists or could be made, otherwise the reason. A headless run is a
// test or a soak: without --storage it gets a fresh folder, so that it neither reads nor overwrites
// the player's progress and the same seed replays the same stages.
std::string ResolveStorageFolder(const AppOptions& options, Folders& folders) {
    if (options.storage.empty() && options.headless) {
        folders.scratchStorage = std::make_unique<ScratchFolder>();
        if (folders.scratchStorage->path().empty()) {
            return "cannot make a storage folder for the headless run";
        }
        folders.storage = folders.scratchStorage->path();
        return {};
    }
    folders.storage = options.storage.empty() ? SdlPlatform::PrefPath() : options.storage;
    std::error_code error;
    std::filesystem::create_directories(folders.storage, error);
    if (error || !std::filesystem::is_directory(folders.storage, error)) {
        return "cannot use the storage folder " + folders.storage;
    }
    return {};
}

// Empty on success, otherwise why the window could not open.
std::string OpenWindow(const AppOptions& options, const Folders& folders,
                       std::unique_ptr<SdlPlatform>& platform) {
    SdlWindowOptions window{options.windowWidth, options.windowHeight, options.fullscreen,
                            Files::Join(folders.resources, "fonts/DejaVuSans.ttf"),
                            Files::Join(folders.resources, "fonts/DejaVuSans-Bold.ttf")};
    for (const std::string& font : {window.regularFont, window.boldFont}) {
        if (!Files::Exists(font)) {
            return "missing font " + font;
        }
    }
    try {
        platform = std::make_unique<SdlPlatform>(window);
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

int RunGame(const AppOptions& options, const Folders& folders, Platform& platform,
            std::vector<ScriptStep> script) {
    if (options.seed) {
        Random::SetGlobalSeed(*options.seed);
    }
    Engine engine(platform);
    engine.files().SetDataFolder(folders.data);
    engine.files().SetResourceFolder(folders.resources);
    engine.files().SetStorageFolder(folders.storage);
    if (auto* sdl = dynamic_cast<SdlPlatform*>(&platform)) {
        sdl->SetPauseListener([&engine](bool paused) { engine.SendApplicationPause(paused); });
    }
    engine.AddModule(std::make_unique<ScriptPlayer>(std::move(script)));
    auto timer = std::make_unique<ScreenshotTimer>(options.screenshots);
    const ScreenshotTimer& screenshots = *timer;
    engine.AddModule(std::move(timer));
    if (options.autoplay) {
        engine.AddModule(std::make_unique<Autoplay>());
    }
    BuildGameScene(engine);
    // After the scene, whose start applies the language kept from the options: --lang wins.
    if (!options.language.empty() && !Localization::instance().SelectLanguage(options.language)) {
        return Fail("unknown language " + options.language + " (one of: " + LanguageList() + ")");
    }
    engine.Run(options.quitAfter.value_or(-1));
    const int code = ScreenshotOutcome(engine, screenshots);
    return options.autoplay ? AutoplayOutcome(code) : code;
}

// A trace that misses the end of its run must not pass for a whole one.
int TraceOutcome(const PlayTrace* trace, const std::string& path, int code) {
    if (trace && trace->failed()) {
        std::cerr << "velmora: the trace " << path << " is incomplete: a write to it failed\n";
        return kRunFailed;
    }
    return code;
}

int Run(const AppOptions& options) {
    Folders folders;
    if (std::string error = ResolveDataFolders(options, folders); !error.empty()) {
        return Fail(error);
    }
    if (options.listStages) {
        return ListStages(folders.data, std::cout, std::cerr);
    }
    if (options.checkStages) {
        HeadlessPlatform platform;
        return CheckStages(platform, folders.data, options.runs, std::cout, std::cerr);
    }
    if (std::string error = ResolveStorageFolder(options, folders); !error.empty()) {
        return Fail(error);
    }
    ParsedScript script;
    if (!options.script.empty()) {
        script = LoadScript(options.script);
        if (!script.ok()) {
            return Fail(script.error);
        }
    }
    // Opened before the run and closed after it, so the trace holds the whole run.
    std::unique_ptr<PlayTrace> trace;
    if (!options.trace.empty()) {
        std::string error;
        trace = PlayTrace::Open(options.trace, error);
        if (!trace) {
            return Fail(error);
        }
    }
    if (options.headless) {
        HeadlessPlatform platform(
            {static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)});
        return TraceOutcome(trace.get(), options.trace,
                            RunGame(options, folders, platform, std::move(script.steps)));
    }
    std::unique_ptr<SdlPlatform> platform;
    if (std::string error = OpenWindow(options, folders, platform); !error.empty()) {
        return Fail(error);
    }
    return TraceOutcome(trace.get(), options.trace,
                        RunGame(options, folders, *platform, std::move(script.steps)));
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    velmora::ParsedOptions parsed = velmora::ParseOptions({argv + 1, argv + argc});
    if (!parsed.ok()) {
        return velmora::Fail(parsed.error + " (see --help)");
    }
    if (parsed.options.help) {
        std::cout << velmora::HelpText();
        return 0;
    }
    try {
        return velmora::Run(parsed.options);
    } catch (const std::exception& error) {
        std::cerr << "velmora: " << error.what() << '\n';
        return 1;
    }
}
