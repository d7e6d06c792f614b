/*
 * Reads the text of an input script into a list of timed steps, or into one error message that
 * names the line. LoadScript fetches the file and hands it to ParseScript, which cuts it into
 * lines, splits each into words and has ReadStep check and fill a step. The first bad line ends
 * the reading and discards the steps before it, so a result holds either steps or an error. Steps
 * come out in order of time, which the player relies on.
 */
#include "platform/core/Script.h"

#include <cmath>
#include <optional>
#include <sstream>

#include "platform/core/Files.h"
#include "platform/core/ParseNumber.h"

namespace velmora {
namespace {

constexpr int kMostFingers = 10;

struct ActionName {
    std::string_view name;
    ScriptStep::Action action;
};
constexpr ActionName kActions[] = {
    {"press", ScriptStep::Action::Press}, {"release", ScriptStep::Action::Release},
    {"move", ScriptStep::Action::Move},   {"tap", ScriptStep::Action::Tap},
    {"back", ScriptStep::Action::Back},   {"console", ScriptStep::Action::Console},
};

std::optional<ScriptStep::Action> ActionNamed(std::string_view name) {
    for (const ActionName& entry : kActions) {
        if (entry.name == name) {
            return entry.action;
        }
    }
    return std::nullopt;
}

// Cuts the line at the first '#', even in the middle of a word, then splits at white space. The
// carriage return of a Windows line ending counts as white space and vanishes too. A blank or
// comment line gives no words.
std::vector<std::string> Words(std::string_view line) {
    line = line.substr(0, line.find('#'));
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// Fills step from the words of one line; returns what is wrong, or an empty string.
std::string ReadStep(const std::vector<std::string>& words, ScriptStep& step) {
    // The caller passes at least one word, so words[0] exists.
    std::optional<double> time = ParseNumber<double>(words[0]);
    if (!time || *time < 0) {
        return "the time must be seconds of 0 or more, got '" + words[0] + "'";
    }
    step.time = *time;
    if (words.size() < 2) {
        return "an action must follow the time";
    }
    std::string verb = words[1];
    // The suffix is cut off before the lookup: "tap@screen" sets the flag and is looked up as
    // "tap".
    if (verb.ends_with("@screen")) {
        step.screenPixels = true;
        verb.resize(verb.size() - std::string_view("@screen").size());
    }
    std::optional<ScriptStep::Action> action = ActionNamed(verb);
    if (!action) {
        return "unknown action '" + words[1] + "' (press, release, move, tap, back or console)";
    }
    step.action = *action;
    // These keys have no position, so "back@screen" is refused just like "back 1 2".
    if (step.action == ScriptStep::Action::Back || step.action == ScriptStep::Action::Console) {
        return words.size() == 2 && !step.screenPixels ? "" : verb + " takes nothing after it";
    }
    // The time and the action count as words too: 4 without a finger, 5 with one.
    if (words.size() < 4 || words.size() > 5) {
        return verb + " needs X Y and an optional finger";
    }
    std::optional<double> x = ParseNumber<double>(words[2]);
    std::optional<double> y = ParseNumber<double>(words[3]);
    if (!x || !y) {
        return "X and Y must be numbers, got '" + words[2] + " " + words[3] + "'";
    }
    step.point = {static_cast<float>(*x), static_cast<float>(*y)};
    if (words.size() == 5) {
        // Read as a floating number and then tested for being whole: "1" and "1.0" both give
        // finger 1, while "1.5" and "10" are refused.
        std::optional<double> finger = ParseNumber<double>(words[4]);
        if (!finger || *finger < 0 || *finger >= kMostFingers || *finger != std::floor(*finger)) {
            return "the finger must be a whole number from 0 to " +
                   std::to_string(kMostFingers - 1) + ", got '" + words[4] + "'";
        }
        step.finger = static_cast<int>(*finger);
    }
    return {};
}

}  // namespace

ParsedScript ParseScript(std::string_view text, const std::string& fileName) {
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is no part of a step.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    ParsedScript parsed;
    int lineNumber = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline takes all that is left, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank lines are skipped, so that the numbers in messages match an
        // editor's.
        ++lineNumber;
        std::vector<std::string> words = Words(line);
        if (words.empty()) {
            continue;
        }
        ScriptStep step;
        step.line = lineNumber;
        std::string error = ReadStep(words, step);
        // Equal times are allowed and keep the order of the file; 1.5 after 1.6 is an error.
        if (error.empty() && !parsed.steps.empty() && step.time < parsed.steps.back().time) {
            error = "the time " + words[0] + " is before the time of line " +
                    std::to_string(parsed.steps.back().line);
        }
        if (!error.empty()) {
            return {{}, fileName + ":" + std::to_string(lineNumber) + ": " + error};
        }
        parsed.steps.push_back(step);
    }
    return parsed;
}

ParsedScript LoadScript(const std::string& path) {
    std::optional<std::string> text = Files::ReadText(path, kMaxScriptBytes);
    if (!text) {
        return {{}, "cannot read the script " + path};
    }
    if (text->size() > kMaxScriptBytes) {
        return {{}, "the script " + Files::TooLarge(path, kMaxScriptBytes)};
    }
    return ParseScript(*text, path);
}

}  // namespace velmora
