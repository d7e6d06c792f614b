// The lessons file's text: kept apart from the disk, so that the reader can be tried on its own
// (the fuzz target links only this file).
#include <exception>
#include <nlohmann/json.hpp>

#include "platform/core/JsonParse.h"
#include "progress/SeenLessons.h"

namespace velmora {

std::optional<SeenLessons> SeenLessons::FromJson(const std::string& text) {
    SeenLessons lessons;
    nlohmann::json j;
    try {
        j = ParseJson(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!j.is_array()) {
        return std::nullopt;
    }
    for (const nlohmann::json& entry : j) {
        if (entry.is_string()) {
            lessons.seen_.insert(entry.get<std::string>());
        }
    }
    return lessons;
}

std::string SeenLessons::ToJson() const {
    return nlohmann::json(seen_).dump();
}

}  // namespace velmora
