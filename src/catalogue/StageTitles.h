#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

class Files;

// The translation terms of every world's and stage's title, in play order, as the data build
// writes them from the stage recipes ("i18n/stage_titles.json" in the resource folder). The texts
// themselves are translations like any other.
class StageTitles {
  public:
    // Read once from the resource folder of files, again when that folder changes. A missing or
    // broken file gives no titles.
    static const StageTitles& Of(const Files& files);

    // Empty when the stage or the world has no title.
    std::string WorldTerm(std::int32_t world) const;
    std::string StageTerm(std::int32_t world, std::int32_t stage) const;

    bool Read(const std::string& json);

  private:
    struct World {
        std::string term;
        std::vector<std::string> stageTerms;
    };
    std::vector<World> worlds_;
};

}  // namespace velmora
