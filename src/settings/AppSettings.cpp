/*
 * Turns the text of the settings file into three strings, each of which has passed its own check
 * or is empty. Load finds the file, reads it and hands the text to FromJson, which parses it and
 * sends each value through Read with the check that fits it. A bad value costs only itself: the
 * other two stay in use.
 */
#include "settings/AppSettings.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/JsonParse.h"
#include "platform/core/Log.h"

namespace velmora {
namespace {

// A package identifier: letters, digits, dots and underscores ("org.velmora.game").
bool IsStoreId(const std::string& value) {
    // all_of holds for no characters, so an empty id passes and comes back empty without a
    // warning.
    return std::all_of(value.begin(), value.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; });
}

// One plain address: name@domain without anything that would start another part of the URI.
bool IsMailAddress(const std::string& value) {
    const auto at = value.find('@');
    // The position tests demand a character on each side of the @: "a@b" has it at 1 and 2 < 3
    // passes, while "a@" gives 2 < 2 and fails.
    return at != std::string::npos && at > 0 && at + 1 < value.size() &&
           value.find('@', at + 1) == std::string::npos &&
           std::all_of(value.begin(), value.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '+' || c == '@';
           });
}

// An https address with nothing that would end it early or start a script.
bool IsWebPage(const std::string& value) {
    constexpr std::string_view kScheme = "https://";
    return value.size() > kScheme.size() && value.compare(0, kScheme.size(), kScheme) == 0 &&
           std::all_of(value.begin(), value.end(), [](unsigned char c) {
               return c > ' ' && c < 127 && c != '"' && c != '\'' && c != '<' && c != '>' &&
                      c != '\\' && c != '`';
           });
}

std::string Read(const nlohmann::json& json, const char* key, bool (*valid)(const std::string&)) {
    auto found = json.find(key);
    // The order matters: found may be dereferenced only once it is not end(), and
    // get<std::string>() throws for a value that is not a string.
    if (found == json.end() || !found->is_string() || !valid(found->get<std::string>())) {
        LogWarning(std::string(AppSettings::FILE_NAME) + ": no usable " + key);
        return {};
    }
    return found->get<std::string>();
}

}  // namespace

AppSettings AppSettings::FromJson(const std::string& text) {
    nlohmann::json json;
    try {
        // When the parser throws, json keeps its initial null value, so the object test below
        // catches broken text as well as valid JSON of another kind, such as an array.
        json = ParseJson(text);
    } catch (const std::exception&) {
    }
    if (!json.is_object()) {
        LogWarning(std::string(FILE_NAME) +
                   " cannot be read; the store and support buttons do nothing");
        return {};
    }
    return {Read(json, "storeId", IsStoreId), Read(json, "supportEmail", IsMailAddress),
            Read(json, "storePage", IsWebPage)};
}

AppSettings AppSettings::Load() {
    const std::string path = Engine::Current().files().ResourcePath(FILE_NAME);
    std::optional<std::string> text = Files::ReadText(path, MAX_FILE_BYTES);
    // A text of exactly MAX_FILE_BYTES is still parsed; one byte more gives empty settings.
    if (text && text->size() > MAX_FILE_BYTES) {
        LogWarning(Files::TooLarge(path, MAX_FILE_BYTES) +
                   "; the store and support buttons do nothing");
        return {};
    }
    return FromJson(text.value_or(""));
}

}  // namespace velmora
