// mapgen: checks every world recipe of a folder and writes the game's map files from them.
//
// usage: mapgen STAGES_DIR OUT_DIR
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
        mapgen::WriteMapFiles(worlds, argv[2]);
    });
}
