// i18ngen: checks that every language translates every term, adds the titles of the stage
// recipes with their translations, then writes the translations, the list of enabled languages
// and the title terms of every stage into the data folder.
//
// usage: i18ngen SOURCE_DIR OUT_DIR [STAGES_DIR]
#include <iostream>

#include "stage_titles.h"
#include "translations.h"

int main(int argc, char** argv) {
    return vtools::RunTool("i18ngen", [&] {
        if (argc != 3 && argc != 4) {
            throw vtools::ToolError("usage: i18ngen SOURCE_DIR OUT_DIR [STAGES_DIR]");
        }
        const std::filesystem::path source = argv[1];
        i18n::Catalogue catalogue = i18n::ReadCatalogue(source);
        i18n::Check(catalogue);
        if (argc == 4) {
            const i18n::StageTitles titles = i18n::ReadStageTitles(argv[3]);
            for (const std::string& note :
                 i18n::AddStageTitles(catalogue, titles, source / "titles")) {
                std::cerr << "i18ngen: " << note << "\n";
            }
            i18n::WriteStageTitles(titles, argv[2]);
        }
        i18n::WriteCatalogue(catalogue, argv[2]);
    });
}
