#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "recipe.h"

namespace mapgen_test {

// A world recipe of 15 plain 4x4 stages in which stage `replaced` (1-based) is `stageText`.
std::string WorldWith(int replaced, const std::string& stageText);

// The shape a stage record gives back when read the way the game reads it: the cell at column
// x, row y is Map[CropY + y + 1][CropX + x + 1], with each value turned back into its recipe
// character.
std::vector<std::string> ShapeReadBack(const nlohmann::json& record);

}  // namespace mapgen_test
