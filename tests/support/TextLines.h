#pragma once

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"

namespace velmora::testing {

// The lines of a text, without their line ends.
inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Every line of a JSON-lines file, parsed; none when there is no file. Traces need the keys in
// the order they were written, so the JSON type is the caller's choice.
template <class Json = nlohmann::json>
std::vector<Json> ReadJsonLines(const std::string& path) {
    std::vector<Json> values;
    for (const std::string& line : LinesOf(Files::ReadText(path).value_or(""))) {
        values.push_back(Json::parse(line));
    }
    return values;
}

}  // namespace velmora::testing
