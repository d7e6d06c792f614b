#pragma once

#include "recipe.h"

namespace mapgen {

// Seconds for a gold medal until bot plays measure the stages. A good player spends longer on
// each pair when the board offers fewer of them (lower difficulty), when closed sides stop paths
// from running around the outside, when a question cell must be turned to be seen, and when a
// numbered pair has to be found in order:
//
//   per pair = 1.5 s + 0.25 s x (10 - min(difficulty, 10)) + 0.15 s x closed sides
//   seconds  = 5 s start + pairs x per pair + 1 s x question cells + 2 s x numbered pairs
//
// rounded up to a multiple of 5 seconds.
int EstimateGoldenTime(const StageRecipe& stage);

// The recipe's own golden time when it gives one, else the estimate.
int GoldenTimeOf(const StageRecipe& stage);

}  // namespace mapgen
