// Any text given to the settings-file reader is either refused or names a language, and the file
// the game writes for that language reads back as the same one.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "settings/LanguageSetting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> code = velmora::LanguageSetting::StoredCode(text);
    if (!code) {
        return 0;
    }
    // The parser takes only valid UTF-8, so the code read can be written again as the game does.
    const std::string written = nlohmann::json({{velmora::LanguageSetting::KEY, *code}}).dump();
    const std::optional<std::string> reread = velmora::LanguageSetting::StoredCode(written);
    if (reread != code) {
        std::abort();
    }
    return 0;
}
