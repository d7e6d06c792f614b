#pragma once

#include <vector>

#include "rules/Grid.h"
#include "rules/NumberTurns.h"

namespace velmora::rules {

// Whether the board as dealt can be cleared without ever dealing anew. A removal only opens
// paths, so the pairs a player can take before the board sticks do not depend on the order they
// are taken in: one greedy run answers for every way of playing. It takes every pair the quick
// count finds, the numbered cells in their turn, and counts again until no pair is left; the
// deal is fair when no cell that could still pair is left then. `cells` are the cells still to
// clear (grid indices, the board's list order); `turns` the numbered pairs on the board.
bool ClearsWithoutRedeal(const Grid& grid, const std::vector<int>& cells, const NumberTurns& turns);

}  // namespace velmora::rules
