#pragma once

#include <string>

namespace velmora {

// The language the player chose in the options, kept for the next start in a small file of its
// own beside the save file (whose format stays as it is): {"language":"<code>"}.
class LanguageSetting {
  public:
    static constexpr const char* FILE_NAME = "settings.json";

    // Selects the stored language. Without a file the system's language stays; a file that cannot
    // be read or names no enabled language keeps it too, with one warning.
    static void Apply();
    // The command line chose this run's language: Apply then leaves the stored one alone and
    // says nothing of it, as the choice wins whatever the file holds.
    static inline bool chosenForRun = false;
    // Stores the current language of the localisation service; a failure is logged, as the
    // choice still holds for this run.
    static void Save();
    static std::string Path();
};

}  // namespace velmora
