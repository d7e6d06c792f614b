#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "rules/GridRows.h"
#include "rules/NumberTurns.h"

namespace velmora::testing {
namespace {

using rules::Grid;
using rules::NumberTurns;
using Point = std::pair<int, int>;
// A pair as its number and the positions of its cells; a lone cell's second is (-1, -1).
using PairPoints = std::tuple<int, Point, Point>;

constexpr Point kNoPoint{-1, -1};

Point PointOf(const Grid& grid, int cell) {
    return cell == Grid::kNone ? kNoPoint : Point{grid.XOf(cell), grid.YOf(cell)};
}

// The cells of the grid met the way a board meets them when it is set up: in reading order.
NumberTurns MeetAll(const Grid& grid) {
    NumberTurns turns;
    for (int cell = 0; cell < static_cast<int>(grid.CellCount()); ++cell) {
        turns.Add(cell, grid[cell]);
    }
    return turns;
}

std::vector<PairPoints> Listed(const Grid& grid, const NumberTurns& turns) {
    std::vector<PairPoints> pairs;
    for (const NumberTurns::Pair& pair : turns.pairs()) {
        pairs.emplace_back(pair.number, PointOf(grid, pair.first), PointOf(grid, pair.second));
    }
    return pairs;
}

std::vector<Point> Points(const Grid& grid, const std::vector<int>& cells) {
    std::vector<Point> points;
    for (int cell : cells) {
        points.push_back(PointOf(grid, cell));
    }
    return points;
}

struct PairingCase {
    std::string name;
    std::vector<std::vector<int>> rows;
    // Before the lone cells are dropped, and after.
    std::vector<PairPoints> met;
    std::vector<Point> lone;
};

class RulesNumberPairingTest : public ::testing::TestWithParam<PairingCase> {};

TEST_P(RulesNumberPairingTest, CellsOfANumberPairUpTwoByTwoInReadingOrder) {
    const PairingCase& c = GetParam();
    const Grid grid = GridFromRows(c.rows);
    NumberTurns turns = MeetAll(grid);
    EXPECT_EQ(Listed(grid, turns), c.met);

    EXPECT_EQ(Points(grid, turns.DropLoneCells()), c.lone);
    std::vector<PairPoints> kept;
    for (const PairPoints& pair : c.met) {
        if (std::get<2>(pair) != kNoPoint) {
            kept.push_back(pair);
        }
    }
    EXPECT_EQ(Listed(grid, turns), kept);
    EXPECT_TRUE(turns.DropLoneCells().empty()) << "the lone cells are reported once";
}

INSTANTIATE_TEST_SUITE_P(
    Maps, RulesNumberPairingTest,
    ::testing::Values(
        PairingCase{"NoNumbers", {{1, 1001, 0}, {9001, 5300, 5311}}, {}, {}},
        // The cell higher up comes first even when it stands further right.
        PairingCase{"RowBeforeColumn", {{0, 0, 5302}, {5302, 0, 0}}, {{5302, {2, 0}, {0, 1}}}, {}},
        PairingCase{"PairsInOrderOfTheirFirstCell",
                    {{5303, 5301, 7}, {5301, 7, 5303}},
                    {{5303, {0, 0}, {2, 1}}, {5301, {1, 0}, {0, 1}}},
                    {}},
        PairingCase{"ThreeCellsLeaveTheThirdAlone",
                    {{5302, 5302}, {5301, 5302}},
                    {{5302, {0, 0}, {1, 0}}, {5301, {0, 1}, kNoPoint}, {5302, {1, 1}, kNoPoint}},
                    {{0, 1}, {1, 1}}},
        PairingCase{"FourCellsMakeTwoPairs",
                    {{5304, 9001, 5304}, {5304, 5304, 0}},
                    {{5304, {0, 0}, {2, 0}}, {5304, {0, 1}, {1, 1}}},
                    {}},
        PairingCase{"FiveCellsMakeTwoPairsAndALoneCell",
                    {{5305, 5305, 5305, 5305, 5305}},
                    {{5305, {0, 0}, {1, 0}}, {5305, {2, 0}, {3, 0}}, {5305, {4, 0}, kNoPoint}},
                    {{4, 0}}}),
    [](const ::testing::TestParamInfo<PairingCase>& info) { return info.param.name; });

// The cells that have the turn, as positions; (-1, -1) alone when no pair is left.
std::vector<Point> TurnCells(const Grid& grid, const NumberTurns& turns) {
    std::vector<Point> cells;
    for (int cell = 0; cell < static_cast<int>(grid.CellCount()); ++cell) {
        if (turns.HasTurn(cell)) {
            cells.push_back(PointOf(grid, cell));
        }
    }
    const NumberTurns::Pair* turn = turns.Turn();
    if (!turn) {
        EXPECT_TRUE(cells.empty()) << "no cell has the turn when no pair is left";
        return {kNoPoint};
    }
    EXPECT_EQ(cells.size(), turn->second == Grid::kNone ? 1u : 2u);
    return cells;
}

TEST(RulesNumberTurnsTest, TheLowestNumberLeftHasTheTurnGapsOrNot) {
    const Grid grid = GridFromRows({{5304, 5301, 5303, 5304}, {5303, 1, 1, 5301}});
    NumberTurns turns = MeetAll(grid);
    EXPECT_EQ(TurnCells(grid, turns), (std::vector<Point>{{1, 0}, {3, 1}}));
    EXPECT_EQ(turns.Turn()->number, 5301);

    // Given the other way round, the cells still name their pair.
    EXPECT_TRUE(turns.Remove(grid.IndexOf(3, 1), grid.IndexOf(1, 0)));
    EXPECT_EQ(TurnCells(grid, turns), (std::vector<Point>{{2, 0}, {0, 1}}));
    EXPECT_TRUE(turns.Remove(grid.IndexOf(2, 0), grid.IndexOf(0, 1)));
    EXPECT_EQ(TurnCells(grid, turns), (std::vector<Point>{{0, 0}, {3, 0}}));
    EXPECT_TRUE(turns.Remove(grid.IndexOf(0, 0), grid.IndexOf(3, 0)));
    EXPECT_EQ(TurnCells(grid, turns), (std::vector<Point>{kNoPoint}));
    EXPECT_TRUE(turns.empty());
}

TEST(RulesNumberTurnsTest, CellsThatAreNotOnePairRemoveNothing) {
    const Grid grid = GridFromRows({{5302, 5301, 5302, 5301, 5301, 5301, 7, 7}});
    NumberTurns turns = MeetAll(grid);
    ASSERT_EQ(turns.size(), 3u);
    const std::vector<PairPoints> before = Listed(grid, turns);
    const std::pair<int, int> refused[] = {
        {1, 4},  // same number, cells of two pairs
        {0, 1},  // two numbers
        {6, 7},  // a picture pair
    };
    for (const auto& [a, b] : refused) {
        SCOPED_TRACE(std::to_string(a) + "," + std::to_string(b));
        EXPECT_FALSE(turns.Remove(a, b));
        EXPECT_EQ(Listed(grid, turns), before);
    }
}

// Two pairs of one number: the first listed goes first, then the other has the turn.
TEST(RulesNumberTurnsTest, OfTwoPairsOfOneNumberTheFirstListedGoesFirst) {
    const Grid grid = GridFromRows({{5302, 5301, 5301}, {5301, 5301, 5302}});
    NumberTurns turns = MeetAll(grid);
    EXPECT_EQ(TurnCells(grid, turns), (std::vector<Point>{{1, 0}, {2, 0}}));
    EXPECT_TRUE(turns.Remove(grid.IndexOf(1, 0), grid.IndexOf(2, 0)));
    EXPECT_EQ(TurnCells(grid, turns), (std::vector<Point>{{0, 1}, {1, 1}}));
    EXPECT_TRUE(turns.Remove(grid.IndexOf(0, 1), grid.IndexOf(1, 1)));
    EXPECT_EQ(TurnCells(grid, turns), (std::vector<Point>{{0, 0}, {2, 1}}));
}

// Until the lone cells are dropped, a lone cell may have the turn; the missing partner never does.
TEST(RulesNumberTurnsTest, ALoneCellHasItsTurnUntilItIsDropped) {
    const Grid grid = GridFromRows({{5303, 5301, 5303}});
    NumberTurns turns = MeetAll(grid);
    EXPECT_EQ(TurnCells(grid, turns), (std::vector<Point>{{1, 0}}));
    EXPECT_FALSE(turns.HasTurn(Grid::kNone));
    EXPECT_FALSE(turns.Remove(grid.IndexOf(1, 0), Grid::kNone)) << "a hint that lacks a cell";
    EXPECT_EQ(Points(grid, turns.DropLoneCells()), (std::vector<Point>{{1, 0}}));
    EXPECT_EQ(TurnCells(grid, turns), (std::vector<Point>{{0, 0}, {2, 0}}));

    turns.Clear();
    EXPECT_EQ(TurnCells(grid, turns), (std::vector<Point>{kNoPoint}));
    // A set-up after the clear starts from nothing.
    turns.Add(grid.IndexOf(2, 0), 5303);
    EXPECT_EQ(Listed(grid, turns), (std::vector<PairPoints>{{5303, {2, 0}, kNoPoint}}));
}

}  // namespace
}  // namespace velmora::testing
