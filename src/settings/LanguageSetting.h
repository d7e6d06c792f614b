#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace velmora {

// The language the player chose in the options, kept for the next start in a small file of its
// own beside the save file (whose format stays as it is): {"language":"<code>"}.
class LanguageSetting {
  public:
    static constexpr const char* FILE_NAME = "settings.json";
    static constexpr const char* KEY = "language";
    // One short object; a file far larger is none of ours.
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

    // Selects the stored language. Without a file the system's language stays; a file that cannot
    // be read or names no enabled language keeps it too, with one warning, and one that cannot be
    // read is kept aside before anything replaces it.
    static void Apply();
    // The command line chose this run's language: Apply then leaves the stored one alone and
    // says nothing of it, as the choice wins whatever the file holds.
    static inline bool chosenForRun = false;
    // Stores the current language of the localisation service; a failure is logged, as the
    // choice still holds for this run.
    static void Save();
    static std::string Path();
    // The stored code; none when the text is not a settings file naming a language.
    static std::optional<std::string> StoredCode(const std::string& text);

  private:
    // The file could not be read nor kept aside: it is not replaced in this run.
    static inline bool writeBlocked_ = false;
};

}  // namespace velmora
