/*
 * Turns the titles in the stage recipes into translation terms and merges them into the language
 * tables. ReadStageTitles collects the terms twice: as a term-to-English table, and per world in
 * recipe order. AddStageTitles uses the table to extend each language, and WriteStageTitles uses
 * the ordered lists, so both outputs agree on the terms because they come from the same TitleTerm
 * calls.
 */
#include "stage_titles.h"

#include <cctype>

#include "recipe.h"

namespace i18n {

std::string TitleTerm(const std::string& prefix, const std::string& title) {
    std::string term = prefix;
    bool gap = false;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte)) {
            // The underscore waits until the next letter or digit arrives, so none appears right
            // after the prefix or at the end: "What's Up?" with "title_" gives "title_what_s_up".
            if (gap && term.size() > prefix.size()) {
                term += '_';
            }
            term += static_cast<char>(std::tolower(byte));
            gap = false;
        } else {
            gap = true;
        }
    }
    return term;
}

StageTitles ReadStageTitles(const std::filesystem::path& stagesDir) {
    StageTitles titles;
    for (const mapgen::WorldRecipe& world : mapgen::ReadWorlds(stagesDir)) {
        WorldTitles entry{TitleTerm("world_title_", world.title), {}};
        titles.english[entry.term] = world.title;
        for (const mapgen::StageRecipe& stage : world.stages) {
            const std::string term = TitleTerm("title_", stage.title);
            // Stages with the same title share one entry here, while stageTerms still gets one
            // item per stage so that its positions match the stages.
            titles.english[term] = stage.title;
            entry.stageTerms.push_back(term);
        }
        titles.worlds.push_back(std::move(entry));
    }
    return titles;
}

std::vector<std::string> AddStageTitles(Catalogue& catalogue, const StageTitles& titles,
                                        const std::filesystem::path& titlesDir) {
    std::vector<std::string> notes;
    for (auto& [code, table] : catalogue.tables) {
        for (const auto& [term, text] : titles.english) {
            // This has to run before the titles are stored below, because that assignment would
            // silently replace a text the language file already had under the same term.
            if (table.contains(term)) {
                throw vtools::ToolError(code + ": the term " + term +
                                        " is made from a stage title; rename one of them");
            }
        }
        Table translated;
        const std::filesystem::path file = titlesDir / (code + ".json");
        // The default language takes the recipe titles as they are, so no titles file is read for
        // it. For the others the file is optional.
        if (code != catalogue.defaultCode && std::filesystem::exists(file)) {
            const vtools::Json entries = vtools::LoadJson(file);
            for (const auto& [english, text] : entries.items()) {
                if (!text.is_string() || text.get<std::string>().empty()) {
                    throw vtools::ToolError(file.string() + ": the title " + english +
                                            " has no text");
                }
                translated[english] = text.get<std::string>();
            }
        }
        int missing = 0;
        for (const auto& [term, english] : titles.english) {
            const auto found = translated.find(english);
            // The comparison adds 1 or 0. The default language is left out of the count, since
            // English titles are not a gap there.
            missing += found == translated.end() && code != catalogue.defaultCode;
            table[term] = found == translated.end() ? english : found->second;
        }
        if (missing > 0) {
            notes.push_back(code + ": " + std::to_string(missing) +
                            " stage or world titles untranslated, shown in English");
        }
    }
    return notes;
}

void WriteStageTitles(const StageTitles& titles, const std::filesystem::path& dir) {
    vtools::Json worlds = vtools::Json::array();
    for (const WorldTitles& world : titles.worlds) {
        worlds.push_back({{"title", world.term}, {"stages", world.stageTerms}});
    }
    vtools::WriteTextFile(dir / "stage_titles.json",
                          vtools::Json{{"worlds", worlds}}.dump(1) + "\n");
}

}  // namespace i18n
