#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "rules/FairDeal.h"
#include "rules/GridRows.h"

namespace velmora::testing {
namespace {

using rules::Grid;

struct FairCase {
    std::string name;
    std::vector<std::vector<int>> rows;
    bool clears;
};

void PrintTo(const FairCase& c, std::ostream* out) {
    *out << c.name;
}

class RulesFairDealTest : public ::testing::TestWithParam<FairCase> {};

// The board's lists as set-up makes them: every picture and numbered cell in reading order, the
// numbered ones met in that order too.
TEST_P(RulesFairDealTest, OneGreedyRunTellsWhetherTheDealEverSticks) {
    const FairCase& c = GetParam();
    const Grid grid = GridFromRows(c.rows);
    std::vector<int> cells;
    rules::NumberTurns turns;
    for (int cell = 0; cell < static_cast<int>(grid.CellCount()); ++cell) {
        if (IsClearableValue(grid[cell])) {
            cells.push_back(cell);
            turns.Add(cell, grid[cell]);
        }
    }
    EXPECT_EQ(rules::ClearsWithoutRedeal(grid, cells, turns), c.clears);
}

INSTANTIATE_TEST_SUITE_P(
    Deals, RulesFairDealTest,
    ::testing::Values(
        FairCase{"NothingToClear", {{0, 9001}}, true}, FairCase{"TwoNeighbours", {{1, 1}}, true},
        // Crossed pictures with no empty cell to turn in: stuck from the start.
        FairCase{"CrossedWithoutRoom", {{1, 2}, {2, 1}}, false},
        // The same crossing with an empty row between: both paths turn in it.
        FairCase{"CrossedWithARowBetween", {{1, 2}, {0, 0}, {2, 1}}, true},
        // The outer pair's path opens only once the inner pair has gone.
        FairCase{"ClearsOverTwoCounts", {{1, 2, 2, 1}}, true},
        // One pair goes, then the two pictures left block each other.
        FairCase{"SticksAfterSomeProgress", {{4, 4, 1, 2, 1, 2}}, false},
        // The turn goes to the lowest number: 1 lies between the 2s, so it goes first.
        FairCase{"NumbersInTheirTurn", {{5302, 5301, 5301, 5302}}, true},
        // 1 has the turn but its path is blocked by the 2s, which wait for it.
        FairCase{"NumberBlockedByALaterNumber", {{5301, 5302, 5302, 5301}}, false},
        FairCase{"QuestionCellPairsByItsPicture", {{1003, 3}}, true},
        // Cells left of which no two share a picture are taken off by the board, no deal needed.
        FairCase{"LoneCellsLeftOver", {{1, 1, 2, 3}}, true}),
    [](const ::testing::TestParamInfo<FairCase>& info) { return info.param.name; });

}  // namespace
}  // namespace velmora::testing
