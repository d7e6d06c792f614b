#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "recipe.h"

namespace mapgen {

// "map.csv.0.txt" for the first world, and so on: the game reads them in this order.
std::string MapFileName(std::size_t worldIndex);

// The daily board's layouts: recipes in their own folder beside the worlds, one file of the
// same format as a world's in the map folder.
inline constexpr const char* kDailyRecipe = "daily/daily.txt";
inline constexpr const char* kDailyMapFile = "daily.csv.txt";

// The world's stages as the game's JSON array of stage records, one map row to a line.
std::string MapFileText(const WorldRecipe& world);

// Writes one map file per world and removes map files left over from worlds that are gone,
// since the game would go on reading them.
void WriteMapFiles(const std::vector<WorldRecipe>& worlds, const std::filesystem::path& outDir);

}  // namespace mapgen
