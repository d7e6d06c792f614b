#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>

namespace velmora {

// Which lessons the player has already been shown (the rule on the first stage, the card of each
// new kind of tile or board), so that each shows once. Kept in its own file beside the save
// file, as a JSON list of lesson names; a missing or damaged file only means they show again (a
// damaged one is kept aside first, like the save file).
class SeenLessons {
  public:
    static constexpr const char* FILE_NAME = "lessons.json";
    // A handful of names; a file far larger is none of ours.
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

    static SeenLessons LoadFromDisk();

    bool Has(const std::string& lesson) const { return seen_.contains(lesson); }
    // Remembers it and writes the file at once; a file that cannot be written is logged and the
    // lesson is still remembered for this run.
    void Mark(const std::string& lesson);

    std::string ToJson() const;
    // Nothing when the text is not a JSON list.
    static std::optional<SeenLessons> FromJson(const std::string& text);

  private:
    std::set<std::string> seen_;
    // The file could not be read nor kept aside: it is not replaced.
    bool writeBlocked_ = false;
};

}  // namespace velmora
