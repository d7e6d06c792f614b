#include "rules/FairDeal.h"

#include <algorithm>

#include "rules/BlockType.h"
#include "rules/PairCount.h"
#include "rules/StuckBoard.h"

namespace velmora::rules {

bool ClearsWithoutRedeal(const Grid& grid, const std::vector<int>& cells,
                         const NumberTurns& turns) {
    Grid left = grid;
    std::vector<int> remaining = cells;
    NumberTurns numbers = turns;
    while (!remaining.empty()) {
        const CountedCells counted = CountedCellsOf(left, remaining, [&](int cell) {
            return IsNumberValue(left[cell]) && !numbers.HasTurn(cell);
        });
        const CountResult count = QuickCount(left, counted);
        if (count.pairs.empty()) {
            // Cells of which no two share a picture are cleared by the board itself.
            return NoneCanPair(left, remaining);
        }
        // The pairs of one count are apart and each has its path: taking one only empties
        // cells, so the others keep theirs.
        for (const auto& [a, b] : count.pairs) {
            const int first = counted.cells[a];
            const int second = counted.cells[b];
            left[first] = BLANK;
            left[second] = BLANK;
            numbers.Remove(first, second);
        }
        std::erase_if(remaining, [&left](int cell) { return left[cell] == BLANK; });
    }
    return true;
}

}  // namespace velmora::rules
