// The browser page's program: the page's URL parameters are the desktop's options, the packaged
// data folder is /data, the save file lives in /storage (IndexedDB), and the frames run on the
// browser's animation frames.
#include <emscripten.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "debug/PlayTrace.h"
#include "platform/core/Engine.h"
#include "platform/ui/UI.h"
#include "platform/web/WebPlatform.h"
#include "startup/AppOptions.h"
#include "startup/GameRun.h"

namespace velmora {
namespace {

constexpr double kFixedStep = 1.0 / 60.0;
// With a fixed step, as many frames as fit in this much of each animation frame.
constexpr double kFixedStepBudgetSeconds = 0.012;
constexpr const char* kFixedStepOption = "--fixed-step";

// Options that only make sense for a program on a desktop.
const char* const kDesktopOnly[] = {"--storage", "--window",      "--fullscreen",   "--headless",
                                    "--script",  "--list-stages", "--check-stages", "--runs"};

struct WebRun {
    AppOptions options;
    bool fixedStep = false;
    std::unique_ptr<WebPlatform> platform;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PlayTrace> trace;
    GameRun run;
};

// Lives from the start of the page to its end: main returns while the frames go on.
std::unique_ptr<WebRun> g_run;

// The page shows the reason, when there is one, and keeps the code for the tests.
void TellPageTheRunEnded(int code, const std::string& reason) {
    EM_ASM(
        {
            if (Module['onRunEnded'])
                Module['onRunEnded']($0, UTF8ToString($1));
        },
        code, reason.c_str());
}

int Fail(const std::string& message) {
    std::cerr << "velmora: " << message << '\n';
    TellPageTheRunEnded(2, message);
    return 2;
}

void End(int code) {
    emscripten_cancel_main_loop();
    TellPageTheRunEnded(code, "");
    g_run->trace.reset();
}

bool ReachedQuitTime(const WebRun& run) {
    return run.options.quitAfter && run.engine->clock().Reached(*run.options.quitAfter);
}

void Frame() {
    WebRun& run = *g_run;
    try {
        double start = emscripten_get_now() / 1000.0;
        do {
            run.engine->Step();
            if (run.platform->QuitRequested() || ReachedQuitTime(run)) {
                End(run.run.Outcome(*run.engine));
                return;
            }
        } while (run.fixedStep && emscripten_get_now() / 1000.0 - start < kFixedStepBudgetSeconds);
    } catch (const std::exception& error) {
        std::cerr << "velmora: " << error.what() << '\n';
        End(1);
    }
}

// The web-only flag comes out first; what is left must be an option the browser can honour.
std::string ReadOptions(std::vector<std::string> args, WebRun& run) {
    auto fixed = std::remove(args.begin(), args.end(), std::string(kFixedStepOption));
    run.fixedStep = fixed != args.end();
    args.erase(fixed, args.end());
    for (const std::string& arg : args) {
        std::string name = arg.substr(0, arg.find('='));
        if (std::find(std::begin(kDesktopOnly), std::end(kDesktopOnly), name) !=
            std::end(kDesktopOnly)) {
            return name + " has no meaning in the browser";
        }
    }
    ParsedOptions parsed = ParseOptions(args);
    if (!parsed.ok()) {
        return parsed.error;
    }
    if (!parsed.options.data.empty() && !Files::IsUrl(parsed.options.data)) {
        return "data must be an http(s) address in the browser";
    }
    run.options = parsed.options;
    return {};
}

int Start(std::vector<std::string> args) {
    g_run = std::make_unique<WebRun>();
    WebRun& run = *g_run;
    if (std::string error = ReadOptions(std::move(args), run); !error.empty()) {
        return Fail(error);
    }
    if (!run.options.trace.empty()) {
        std::string error;
        run.trace = PlayTrace::Open(run.options.trace, error);
        if (!run.trace) {
            return Fail(error);
        }
    }
    run.platform = std::make_unique<WebPlatform>(run.fixedStep ? kFixedStep : 0);
    run.engine = std::make_unique<Engine>(*run.platform);
    Engine& engine = *run.engine;
    run.platform->SetPauseListener([&engine](bool paused) { engine.SendApplicationPause(paused); });
    GameFolders folders{run.options.data.empty() ? "/data" : run.options.data, "/data", "/storage"};
    if (std::string error = run.run.SetUp(engine, run.options, folders, {}, run.trace.get());
        !error.empty()) {
        return Fail(error);
    }
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

const Node* FindByName(const Node& node, std::string_view name, bool shownOnly = false) {
    if (node.name() == name && (!shownOnly || node.activeInHierarchy())) {
        return &node;
    }
    for (const auto& child : node.children()) {
        if (const Node* found = FindByName(*child, name, shownOnly)) {
            return found;
        }
    }
    return nullptr;
}

const Node* FindShown(const char* name) {
    if (!g_run || !g_run->engine) {
        return nullptr;
    }
    return FindByName(g_run->engine->root(), name, true);
}

}  // namespace
}  // namespace velmora

// What the browser tests ask the page: 1 when the first scene object of this name is shown, 0
// when it is hidden, -1 when there is none (or no game runs).
extern "C" EMSCRIPTEN_KEEPALIVE int velmora_shown(const char* name) {
    if (!velmora::g_run || !velmora::g_run->engine) {
        return -1;
    }
    const velmora::Node* node = velmora::FindByName(velmora::g_run->engine->root(), name);
    return node ? (node->activeInHierarchy() ? 1 : 0) : -1;
}

// Where the first shown scene object of this name is, in canvas pixels: "x,y,width,height", or
// "" when none is shown. The tests press buttons through the real touch path there.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velmora_screen_rect(const char* name) {
    static std::string answer;
    answer.clear();
    if (const velmora::Node* node = velmora::FindShown(name)) {
        const velmora::Rect rect = velmora::UIScreenRect(node);
        answer = std::to_string(rect.x) + "," + std::to_string(rect.y) + "," +
                 std::to_string(rect.w) + "," + std::to_string(rect.h);
    }
    return answer.c_str();
}

// The words the first shown scene object of this name shows, "" when it shows none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velmora_text(const char* name) {
    const velmora::Node* node = velmora::FindShown(name);
    const auto* text = node ? node->GetComponent<velmora::Text>() : nullptr;
    return text ? text->text.c_str() : "";
}

// The fingers down in the last frame, one bit per finger number.
extern "C" EMSCRIPTEN_KEEPALIVE int velmora_fingers() {
    if (!velmora::g_run || !velmora::g_run->engine) {
        return 0;
    }
    int fingers = 0;
    for (const velmora::Touch& touch : velmora::g_run->engine->input().touches()) {
        if (touch.fingerId >= 0 && touch.fingerId < 31 &&
            touch.phase != velmora::TouchPhase::Ended &&
            touch.phase != velmora::TouchPhase::Canceled) {
            fingers |= 1 << touch.fingerId;
        }
    }
    return fingers;
}

int main(int argc, char** argv) {
    try {
        return velmora::Start({argv + 1, argv + argc});
    } catch (const std::exception& error) {
        return velmora::Fail(error.what());
    }
}
