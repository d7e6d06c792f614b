#pragma once

#include <set>
#include <string>

namespace velmora {

// Which lessons the player has already been shown (the rule on the first stage, the card of each
// new kind of tile or board), so that each shows once. Kept in its own file beside the save
// file, as a JSON list of lesson names; a missing or damaged file only means they show again.
class SeenLessons {
  public:
    static constexpr const char* FILE_NAME = "lessons.json";

    static SeenLessons LoadFromDisk();

    bool Has(const std::string& lesson) const { return seen_.contains(lesson); }
    // Remembers it and writes the file at once; a file that cannot be written is logged and the
    // lesson is still remembered for this run.
    void Mark(const std::string& lesson);

    std::string ToJson() const;
    static SeenLessons FromJson(const std::string& text);

  private:
    std::set<std::string> seen_;
};

}  // namespace velmora
