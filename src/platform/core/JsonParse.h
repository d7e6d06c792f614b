#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace velmora {

// No file of ours nests deeper than a few levels. A damaged or hostile file nested thousands of
// levels deep would overflow the stack in every recursive step after parsing (copying, comparing,
// printing), so such a file is refused while it is parsed.
inline constexpr int kMaxJsonDepth = 64;

// Sees every value as the parser finishes it, as nlohmann's parser callback does: depth counts
// the containers around it, and returning false leaves the value out of the result.
using JsonValueFilter =
    std::function<bool(int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed)>;

// Throws nlohmann::json::exception when text is not JSON, std::length_error when it nests more
// than maxDepth containers and std::invalid_argument when it holds a NUL byte: the parser ends the
// text there, so whatever follows would pass unseen.
inline nlohmann::json ParseJson(const std::string& text, const JsonValueFilter& filter = nullptr,
                                int maxDepth = kMaxJsonDepth) {
    using Event = nlohmann::json::parse_event_t;
    if (text.find('\0') != std::string::npos) {
        throw std::invalid_argument("the text holds a NUL byte");
    }
    return nlohmann::json::parse(text, [&filter, maxDepth](int depth, Event event,
                                                           nlohmann::json& parsed) {
        // A container opens at the depth of the containers around it.
        if ((event == Event::object_start || event == Event::array_start) && depth >= maxDepth) {
            throw std::length_error("the JSON text nests deeper than " + std::to_string(maxDepth) +
                                    " levels");
        }
        return !filter || filter(depth, event, parsed);
    });
}

}  // namespace velmora
