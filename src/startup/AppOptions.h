#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct ScreenshotRequest {
    double seconds = 0;
    std::string path;
};

// What the command line asked for. Folders and files are only named here; main checks them.
struct AppOptions {
    std::string data;     // folder or http(s) URL; empty: next to the executable
    std::string storage;  // empty: the per-user folder, or a fresh one when headless
    int windowWidth = 450;
    int windowHeight = 800;
    bool fullscreen = false;
    bool headless = false;
    std::optional<std::uint64_t> seed;
    // The day the daily board takes as today; none: the clock's, in UTC.
    std::string today;
    bool daily = false;
    std::string language;
    std::string script;
    bool autoplay = false;
    std::string trace;
    std::vector<ScreenshotRequest> screenshots;
    std::optional<double> quitAfter;
    bool listStages = false;
    bool checkStages = false;
    int runs = 1;
    bool help = false;
};

struct ParsedOptions {
    AppOptions options;
    // One line saying what is wrong; empty when the command line is good.
    std::string error;
    bool ok() const { return error.empty(); }
};

// args are the arguments after the program name. Accepts "--name value" and "--name=value".
ParsedOptions ParseOptions(const std::vector<std::string>& args);

// Every option, one line each, for --help.
std::string HelpText();

}  // namespace velmora
