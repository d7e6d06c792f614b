/*
 * Carries the player's language from one run to the next through a JSON file in the storage
 * folder. Apply reads the file and selects its language, and Save writes the current one back. The
 * two share writeBlocked_: Apply sets it when a file it could not use could not be kept aside
 * either, and Save then leaves that file as it is.
 */
#include "settings/LanguageSetting.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/StoredFile.h"
#include "platform/services/Localization.h"

namespace velmora {

std::string LanguageSetting::Path() {
    return Engine::Current().files().StoragePath(FILE_NAME);
}

void LanguageSetting::Apply() {
    // Cleared before the early returns, so that a block from an earlier call does not outlast it.
    writeBlocked_ = false;
    const std::string path = Path();
    if (chosenForRun) {
        return;
    }
    const StoredFile::Content content = StoredFile::Read(path, MAX_FILE_BYTES);
    if (content.state == StoredFile::State::Missing) {
        return;
    }
    // A file that was read but holds no language leaves code empty too, so it is kept aside just
    // like one that could not be read.
    std::optional<std::string> code =
        content.state == StoredFile::State::Read ? StoredCode(content.text) : std::nullopt;
    if (code) {
        if (!Localization::instance().SelectLanguage(*code)) {
            LogWarning(std::string(FILE_NAME) +
                       " names no language of the game; the system's language is used");
        }
        // An unknown code ends here as well: the file is well formed, so it is not kept aside and
        // a later Save may replace it.
        return;
    }
    const std::string what = std::string(FILE_NAME) + " cannot be read" +
                             (content.reason.empty() ? "" : " (" + content.reason + ")") +
                             "; the system's language is used";
    try {
        // KeepAside runs before LogWarning is entered, so when it throws only the warning in the
        // handler is logged.
        LogWarning(what + ", the old file is kept as " + StoredFile::KeepAside(path, content));
    } catch (const std::runtime_error& error) {
        LogWarning(what + "; it could not be kept aside (" + error.what() +
                   "), so this run writes nothing over it");
        writeBlocked_ = true;
    }
}

void LanguageSetting::Save() {
    if (writeBlocked_) {
        LogError(std::string("could not keep the language for the next start: ") + FILE_NAME +
                 " could not be read nor kept aside, and is not replaced");
        return;
    }
    const nlohmann::json json = {{KEY, Localization::instance().CurrentCode()}};
    try {
        Files::WriteAtomic(Path(), json.dump() + "\n");
    } catch (const std::exception& error) {
        LogError(std::string("could not keep the language for the next start: ") + error.what());
    }
}

}  // namespace velmora
