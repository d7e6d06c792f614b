#include <stdlib.h>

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
#include "platform/core/Log.h"
#include "platform/core/ScriptPlayer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"
#include "startup/AppOptions.h"
#include "startup/GameRun.h"

namespace velmora {
namespace {

constexpr int kBadStart = 2;
constexpr int kRunFailed = 1;

int Fail(const std::string& message) {
    std::cerr << "velmora: " << EscapeControlBytes(message, false) << '\n';
    return kBadStart;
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

struct Folders : GameFolders {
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
            std::vector<ScriptStep> script, PlayTrace* trace) {
    Engine engine(platform);
    if (auto* sdl = dynamic_cast<SdlPlatform*>(&platform)) {
        sdl->SetPauseListener([&engine](bool paused) { engine.SendApplicationPause(paused); });
    }
    GameRun run;
    if (std::string error = run.SetUp(engine, options, folders, std::move(script), trace);
        !error.empty()) {
        return Fail(error);
    }
    engine.Run(options.quitAfter.value_or(-1));
    return run.Outcome(engine);
}

// Output that did not reach its file or pipe in full (a full disk, /dev/full) must not pass for
// a run that printed everything.
int OutputOutcome(std::ostream& out, int code) {
    out.flush();
    if (!out) {
        std::cerr << "velmora: the output could not be written in full\n";
        return kRunFailed;
    }
    return code;
}

// A trace that misses the end of its run must not pass for a whole one.
int TraceOutcome(const PlayTrace* trace, const std::string& path, int code) {
    if (trace && trace->failed()) {
        std::cerr << "velmora: the trace " << EscapeControlBytes(path, false)
                  << " is incomplete: a write to it failed\n";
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
        return OutputOutcome(std::cout, ListStages(folders.data, std::cout, std::cerr));
    }
    if (options.checkStages) {
        HeadlessPlatform platform;
        return OutputOutcome(
            std::cout, CheckStages(platform, folders.data, options.runs, std::cout, std::cerr));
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
        return TraceOutcome(
            trace.get(), options.trace,
            RunGame(options, folders, platform, std::move(script.steps), trace.get()));
    }
    std::unique_ptr<SdlPlatform> platform;
    if (std::string error = OpenWindow(options, folders, platform); !error.empty()) {
        return Fail(error);
    }
    return TraceOutcome(trace.get(), options.trace,
                        RunGame(options, folders, *platform, std::move(script.steps), trace.get()));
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
        return velmora::OutputOutcome(std::cout, 0);
    }
    try {
        return velmora::Run(parsed.options);
    } catch (const std::exception& error) {
        std::cerr << "velmora: " << velmora::EscapeControlBytes(error.what(), false) << '\n';
        return 1;
    }
}
