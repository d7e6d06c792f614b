#pragma once

#include <optional>
#include <string>

#include "recipe.h"

namespace mapgen {

// Plays the stage with pictures dealt in the player's favour: any two picture cells joined by a
// path of at most three straight legs through empty cells are taken as a pair, and the numbered
// pairs go in increasing order. Removing cells only opens paths, so when this greedy play gets
// stuck the shape itself traps cells (walled in by obstacles, numbers or closed sides) and the
// real game would need forced hints. Returns what is wrong, or nothing when the stage clears.
std::optional<std::string> FindClearingProblem(const StageRecipe& stage);

}  // namespace mapgen
