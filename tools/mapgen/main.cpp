// mapgen: checks every world recipe of a folder and writes the game's map files from them, and
// the daily board's layouts from the folder's daily recipe when it has one.
//
// usage: mapgen STAGES_DIR OUT_DIR
#include <filesystem>
#include <fstream>
#include <sstream>

#include "map_file.h"
#include "stage_rules.h"
#include "velmora_tools/recipe.h"

int main(int argc, char** argv) {
    return vtools::RunTool("mapgen", [&] {
        if (argc != 3) {
            throw vtools::ToolError("usage: mapgen STAGES_DIR OUT_DIR");
        }
        const std::vector<mapgen::WorldRecipe> worlds = mapgen::ReadWorlds(argv[1]);
        mapgen::ValidateWorlds(worlds);
        const std::filesystem::path dailyRecipe =
            std::filesystem::path(argv[1]) / mapgen::kDailyRecipe;
        std::optional<mapgen::WorldRecipe> daily;
        if (std::filesystem::exists(dailyRecipe)) {
            std::ifstream in(dailyRecipe);
            std::ostringstream text;
            text << in.rdbuf();
            daily = mapgen::ParseWorld(text.str(), mapgen::kDailyRecipe);
            mapgen::ValidateDailyLayouts(*daily);
        }
        mapgen::WriteMapFiles(worlds, argv[2]);
        if (daily) {
            vtools::WriteTextFile(std::filesystem::path(argv[2]) / mapgen::kDailyMapFile,
                                  mapgen::MapFileText(*daily));
        }
    });
}
