/*
 * Turns the command line into an AppOptions or a one-line error. A table holds each option's name,
 * help and setter; ParseOptions looks the name up, works out the value and calls the setter, which
 * checks and stores it. HelpText prints the same table, so a new entry is accepted and documented
 * at once. The first error ends the parsing, and rules between two options are checked after the
 * loop, so their order on the command line does not matter.
 */
#include "startup/AppOptions.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <sstream>

#include "platform/core/ParseNumber.h"
#include "progress/CalendarDay.h"

namespace velmora {
namespace {

constexpr int kLargestWindowSide = 16384;
constexpr int kMostRuns = 1000000;
// Counted in bytes, not letters: in UTF-8 "Русский" takes 14 of the 40.
constexpr std::size_t kLongestLanguageName = 40;

// Returns the error text, or an empty string when the value was taken.
using Setter = std::function<std::string(AppOptions&, const std::string& value)>;

struct OptionInfo {
    std::string name;
    std::string valueName;  // empty for a flag
    std::string help;
    Setter set;
};

std::optional<double> Seconds(const std::string& text) {
    std::optional<double> value = ParseNumber<double>(text);
    if (!value || *value < 0) {
        return std::nullopt;
    }
    return value;
}

bool ValidWindowSide(const std::optional<int>& side) {
    return side && *side >= 1 && *side <= kLargestWindowSide;
}

std::string SetWindow(AppOptions& options, const std::string& value) {
    // The first x or X splits the sides, so "800x600" gives 800 and 600. Without one both stay
    // empty and get the same error as a side out of range.
    std::size_t cross = value.find_first_of("xX");
    std::optional<int> width;
    std::optional<int> height;
    if (cross != std::string::npos) {
        width = ParseNumber<int>(value.substr(0, cross));
        height = ParseNumber<int>(value.substr(cross + 1));
    }
    if (!ValidWindowSide(width) || !ValidWindowSide(height)) {
        return "--window needs WIDTHxHEIGHT with sides from 1 to " +
               std::to_string(kLargestWindowSide) + ", got '" + value + "'";
    }
    // Stored only once both sides are known to be good, so a refused value changes neither.
    options.windowWidth = *width;
    options.windowHeight = *height;
    return {};
}

std::string SetToday(AppOptions& options, const std::string& value) {
    // The day is parsed here only as a check; the text is stored, and GameRun::SetUp parses it
    // again.
    if (!CalendarDay::Parse(value)) {
        return "--today needs a day as YYYY-MM-DD, got '" + value + "'";
    }
    options.today = value;
    return {};
}

std::string SetSeed(AppOptions& options, const std::string& value) {
    std::optional<std::uint64_t> seed = ParseNumber<std::uint64_t>(value);
    if (!seed) {
        return "--seed needs a whole number from 0 to 18446744073709551615, got '" + value + "'";
    }
    // Kept as an optional, so that seed 0 differs from no seed at all.
    options.seed = seed;
    return {};
}

std::string SetLanguage(AppOptions& options, const std::string& value) {
    // A code or a name as the language list gives it ("de", "Deutsch", "Русский"); it is only
    // compared with that list, so only control characters, which no name holds, are refused.
    const bool printable = std::none_of(value.begin(), value.end(),
                                        [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    // The characters are tested as unsigned, so the bytes of UTF-8 letters, from 0x80 up, pass.
    if (value.empty() || !printable || value.size() > kLongestLanguageName) {
        return "--lang needs a language code or name, got '" + value + "'";
    }
    options.language = value;
    return {};
}

std::string SetData(AppOptions& options, const std::string& value) {
    std::size_t scheme = value.find("://");
    if (scheme != std::string::npos) {
        std::string name = value.substr(0, scheme);
        if ((name != "http" && name != "https") || value.size() == scheme + 3) {
            return "--data needs a folder or an http(s) URL, got '" + value + "'";
        }
    }
    options.data = value;
    return {};
}

std::string SetScreenshot(AppOptions& options, const std::string& value) {
    // Only the first colon splits, so the file name may hold more of them: "2.5:C:/a.png" gives
    // 2.5 and "C:/a.png".
    std::size_t colon = value.find(':');
    std::optional<double> seconds;
    if (colon != std::string::npos && colon + 1 < value.size()) {
        seconds = Seconds(value.substr(0, colon));
    }
    if (!seconds) {
        return "--screenshot needs SECONDS:FILE with seconds of 0 or more, got '" + value + "'";
    }
    // Added to the list rather than replacing it, as the option may be given more than once.
    options.screenshots.push_back({*seconds, value.substr(colon + 1)});
    return {};
}

std::string SetQuitAfter(AppOptions& options, const std::string& value) {
    // Stored before it is tested; that is harmless, as ParseOptions drops the options when a
    // setter reports an error.
    options.quitAfter = Seconds(value);
    if (!options.quitAfter) {
        return "--quit-after needs seconds of 0 or more, got '" + value + "'";
    }
    return {};
}

std::string SetRuns(AppOptions& options, const std::string& value) {
    std::optional<int> runs = ParseNumber<int>(value);
    if (!runs || *runs < 1 || *runs > kMostRuns) {
        return "--runs needs a whole number from 1 to " + std::to_string(kMostRuns) + ", got '" +
               value + "'";
    }
    options.runs = *runs;
    return {};
}

// Makes a setter for a text option that needs no check beyond the one in ParseOptions, which
// refuses an empty value.
Setter Text(std::string AppOptions::*field) {
    return [field](AppOptions& options, const std::string& value) {
        options.*field = value;
        return std::string();
    };
}

// The setter ignores its value: ParseOptions refuses a flag written as "--daily=1" before calling
// it.
Setter Flag(bool AppOptions::*field) {
    return [field](AppOptions& options, const std::string&) {
        options.*field = true;
        return std::string();
    };
}

// Built on the first call and kept until the program ends, so the pointers FindOption gives out
// stay valid. The order of the entries is the order of the help.
const std::vector<OptionInfo>& Table() {
    static const std::vector<OptionInfo> table = {
        {"--data", "DIR|URL",
         "map files from this folder or http(s) URL (default: data/ beside the program)", SetData},
        {"--storage", "DIR",
         "keep the save file and analytics.jsonl here (default: the per-user folder; with "
         "--headless a fresh one)",
         Text(&AppOptions::storage)},
        {"--window", "WxH", "window size in pixels (default: 450x800)", SetWindow},
        {"--fullscreen", "", "fill the screen", Flag(&AppOptions::fullscreen)},
        {"--headless", "", "no window and no sound; frames of exactly 1/60 s as fast as possible",
         Flag(&AppOptions::headless)},
        {"--seed", "N", "seed every random generator with N, so that a run can be replayed",
         SetSeed},
        {"--today", "YYYY-MM-DD",
         "take this day as today for the daily board (default: today in UTC)", SetToday},
        {"--daily", "", "start on today's daily board instead of the current stage",
         Flag(&AppOptions::daily)},
        {"--lang", "NAME",
         "use this language instead of the system's: its code (de) or its own name (Deutsch)",
         SetLanguage},
        {"--script", "FILE", "play the timed input of FILE (see the README for the format)",
         Text(&AppOptions::script)},
        {"--autoplay", "", "let the game play itself through the touch input",
         Flag(&AppOptions::autoplay)},
        {"--trace", "FILE", "write every deal, touch, match and count to FILE as JSON lines",
         Text(&AppOptions::trace)},
        {"--screenshot", "SECONDS:FILE",
         "save the frame that many seconds after the start as a PNG (repeatable)", SetScreenshot},
        {"--quit-after", "SECONDS", "quit that many seconds after the start", SetQuitAfter},
        {"--list-stages", "", "print the stage catalogue as JSON lines and exit",
         Flag(&AppOptions::listStages)},
        {"--check-stages", "", "play every stage and report whether each is legal and finishable",
         Flag(&AppOptions::checkStages)},
        {"--runs", "N", "with --check-stages: plays per stage (default: 1)", SetRuns},
        {"--help", "", "show this help and exit", Flag(&AppOptions::help)},
    };
    return table;
}

// Only a full name matches, so a shortened option counts as unknown; null means there is no such
// option.
const OptionInfo* FindOption(const std::string& name) {
    for (const OptionInfo& option : Table()) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

// Gives default options beside the error, so that a caller does not see half of a refused command
// line.
ParsedOptions Failure(std::string error) {
    return {AppOptions{}, std::move(error)};
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    // The default of runs is 1, so the value alone could not tell "--runs 1" from an option left
    // out.
    bool runsGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::size_t equals = arg.find('=');
        // Without an equals sign, equals is npos and substr takes the whole argument; "--seed=5"
        // gives "--seed".
        std::string name = arg.substr(0, equals);
        const OptionInfo* option = arg.starts_with("--") ? FindOption(name) : nullptr;
        if (!option) {
            return Failure(arg.starts_with("-") ? "unknown option '" + name + "'"
                                                : "unexpected argument '" + arg + "'");
        }
        std::string value;
        if (option->valueName.empty()) {
            if (equals != std::string::npos) {
                return Failure(option->name + " takes no value");
            }
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            // The increment skips the value, so that the loop does not read it as the next option.
            // An argument that starts with "--" is not taken: "--seed --daily" reports a missing
            // value, while "--seed -5" hands "-5" to the setter. A value that starts with "--"
            // needs the form with the equals sign.
            value = args[++i];
        }
        if (!option->valueName.empty() && value.empty()) {
            return Failure(option->name + " needs a value (" + option->valueName + ")");
        }
        if (std::string error = option->set(parsed.options, value); !error.empty()) {
            return Failure(error);
        }
        runsGiven = runsGiven || option->name == "--runs";
    }
    if (runsGiven && !parsed.options.checkStages) {
        return Failure("--runs only applies with --check-stages");
    }
    if (parsed.options.headless && !parsed.options.screenshots.empty()) {
        return Failure("--screenshot needs a window: a headless run draws nothing");
    }
    return parsed;
}

std::string HelpText() {
    std::ostringstream out;
    out << "usage: velmora [options]\n";
    for (const OptionInfo& option : Table()) {
        std::string left = option.name;
        if (!option.valueName.empty()) {
            left += " " + option.valueName;
        }
        // Pads the left column to 28 characters, or to two more than its text when that is longer,
        // so the help text stays apart: "--screenshot SECONDS:FILE" has 25, and 27 is below 28, so
        // it gets three spaces.
        left.resize(std::max<std::size_t>(left.size() + 2, 28), ' ');
        out << "  " << left << option.help << '\n';
    }
    return out.str();
}

}  // namespace velmora
