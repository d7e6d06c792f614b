#pragma once

#include <cstdint>
#include <vector>

#include "rules/NumberTurns.h"

namespace velmora {

// The plain state of a board between two matches: every cell's value and whether its number has
// its turn, the lists the rules work on by grid index (in their order, which a later shuffle
// depends on), and the numbered pairs. Undo puts a board back to one of these.
struct BoardSnapshot {
    std::vector<std::int32_t> values;
    std::vector<bool> active;
    std::vector<int> clearPossible;
    std::vector<int> shufflePossible;
    rules::NumberTurns numbers;
};

}  // namespace velmora
