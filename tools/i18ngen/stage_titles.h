#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "translations.h"

namespace i18n {

// The titles of the worlds and stages in the stage recipes, each under a term made from its
// English text, so that a translation follows its title wherever the recipes move it.
struct WorldTitles {
    std::string term;
    std::vector<std::string> stageTerms;
};
struct StageTitles {
    std::vector<WorldTitles> worlds;
    Table english;  // term -> the recipe's own title
};

// "title_" or "world_title_" and the title in lower case, every run of other characters than
// letters and digits one underscore: "A Little Wider" -> "title_a_little_wider".
std::string TitleTerm(const std::string& prefix, const std::string& title);

StageTitles ReadStageTitles(const std::filesystem::path& stagesDir);

// Adds every title term to every table: the translation from <titlesDir>/<code>.json (English
// title -> text) when there is one, else the English title. Returns one line per language that
// lacks translations, naming how many.
std::vector<std::string> AddStageTitles(Catalogue& catalogue, const StageTitles& titles,
                                        const std::filesystem::path& titlesDir);

// stage_titles.json: for each world in order its title term and its stages' title terms.
void WriteStageTitles(const StageTitles& titles, const std::filesystem::path& dir);

}  // namespace i18n
