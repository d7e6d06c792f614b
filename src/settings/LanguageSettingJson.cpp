// The settings file's text: kept apart from the disk and the languages, so that the reader can be
// tried on its own (the fuzz target links only this file).
#include <exception>
#include <nlohmann/json.hpp>

#include "platform/core/JsonParse.h"
#include "settings/LanguageSetting.h"

namespace velmora {

std::optional<std::string> LanguageSetting::StoredCode(const std::string& text) {
    try {
        const nlohmann::json json = ParseJson(text);
        auto found = json.find(KEY);
        if (json.is_object() && found != json.end() && found->is_string()) {
            return found->get<std::string>();
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace velmora
