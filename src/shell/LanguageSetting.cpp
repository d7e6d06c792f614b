/*
 * Keeps the chosen language in a JSON file in the storage folder. At the start Apply reads the
 * file, takes the code out with StoredCode and selects it; Save writes the current code back under
 * the same key. Problems with the file are logged and leave the language in use as it is.
 */
#include "shell/LanguageSetting.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/services/Localization.h"

namespace velmora {
namespace {

constexpr const char* kLanguageKey = "language";

// The stored code; none when the text is not a settings file naming a language.
std::optional<std::string> StoredCode(const std::string& text) {
    try {
        const nlohmann::json json = nlohmann::json::parse(text);
        auto found = json.find(kLanguageKey);
        // find gives end() for a JSON value that is not an object, so looking the key up before
        // this test does no harm.
        if (json.is_object() && found != json.end() && found->is_string()) {
            return found->get<std::string>();
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace

std::string LanguageSetting::Path() {
    return Engine::Current().files().StoragePath(FILE_NAME);
}

void LanguageSetting::Apply() {
    const std::string path = Path();
    // A missing file is the normal first start and passes without a warning; a file that exists
    // but gives no text goes on to the warning below.
    if (chosenForRun || !Files::Exists(path)) {
        return;
    }
    std::optional<std::string> text = Files::ReadText(path);
    std::optional<std::string> code = text ? StoredCode(*text) : std::nullopt;
    // The first test guards the dereference in the second, and an unreadable file, a text without
    // a language and an unknown code all share one warning.
    if (!code || !Localization::instance().SelectLanguage(*code)) {
        LogWarning(std::string(FILE_NAME) +
                   " names no language of the game; the system's language is used");
    }
}

void LanguageSetting::Save() {
    const nlohmann::json json = {{kLanguageKey, Localization::instance().CurrentCode()}};
    try {
        Files::WriteAtomic(Path(), json.dump() + "\n");
    } catch (const std::exception& error) {
        LogError(std::string("could not keep the language for the next start: ") + error.what());
    }
}

}  // namespace velmora
