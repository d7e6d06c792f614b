/*
 * Checks that QuickCount and FullCount list the same pairs in the same order, and that the reach
 * data and level adjustment built on a count agree with the board. Counted picks the cells that
 * take part; a count returns pairs of positions in that list, which PairPoints turns into
 * coordinates for the drawn cases. Random boards are held against a slow count that runs FindPath
 * for every ordered pair. The random generators have fixed seeds, so a failing round can be
 * repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "rules/Deal.h"
#include "rules/GridRows.h"
#include "rules/LevelControl.h"
#include "rules/PairCount.h"
#include "rules/Reach.h"

namespace velmora::testing {
namespace {

using rules::Grid;
using Points = std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>>;

Points PairPoints(const Grid& grid, const rules::CountedCells& counted,
                  const rules::PairList& pairs) {
    Points points;
    for (const auto& [a, b] : pairs) {
        const int ca = counted.cells[a];
        const int cb = counted.cells[b];
        points.push_back({{grid.XOf(ca), grid.YOf(ca)}, {grid.XOf(cb), grid.YOf(cb)}});
    }
    return points;
}

// Numbered cells given here wait for their turn.
rules::CountedCells Counted(const Grid& grid, std::vector<std::pair<int, int>> waiting = {}) {
    std::vector<int> cells;
    for (int cell = 0; cell < static_cast<int>(grid.CellCount()); ++cell) {
        // Empty cells and obstacles are left out. A 9001 stone is dropped, while 1007 and 5301
        // stay in.
        if (grid[cell] != 0 && grid[cell] < OBSTACLE_FROM) {
            cells.push_back(cell);
        }
    }
    return rules::CountedCellsOf(grid, cells, [&](int cell) {
        return std::find(waiting.begin(), waiting.end(),
                         std::pair{grid.XOf(cell), grid.YOf(cell)}) != waiting.end();
    });
}

// A drawn board, the coordinates of its waiting cells, and the pairs expected in the order they
// are found.
struct CountCase {
    std::string name;
    std::vector<std::vector<int>> rows;
    std::vector<std::pair<int, int>> waiting;
    Points pairs;
};

class RulesCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(RulesCountTest, BothCountsListTheSameGreedyPairs) {
    const CountCase& c = GetParam();
    const Grid grid = GridFromRows(c.rows);
    const rules::CountedCells counted = Counted(grid, c.waiting);
    rules::Reach reach;
    EXPECT_EQ(PairPoints(grid, counted, rules::QuickCount(grid, counted).pairs), c.pairs);
    EXPECT_EQ(PairPoints(grid, counted, rules::FullCount(grid, counted, reach).pairs), c.pairs);
}

// Pairing is greedy in row order: of four alike, the first takes the second and the third takes
// the fourth. With three alike, the first takes (2, 0) although (0, 2) can be reached too. In the
// last case stones shut in the corner (0, 0), and paths do not run outside the grid, so the second
// cell pairs with the third.
INSTANTIATE_TEST_SUITE_P(
    Cases, RulesCountTest,
    ::testing::Values(
        CountCase{"FourAlikeMakeTwoPairsInListOrder",
                  {{4, 4, 4, 4}},
                  {},
                  {{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}}},
        CountCase{"AQuestionCellMatchesItsPicture", {{1007, 7, 8, 0}}, {}, {{{0, 0}, {1, 0}}}},
        CountCase{"DifferentPicturesNeverPair", {{7, 8}}, {}, {}},
        CountCase{"OnlyTheActiveNumberPairs",
                  {{5301, 5301}, {5302, 5302}},
                  {{0, 1}, {1, 1}},
                  {{{0, 0}, {1, 0}}}},
        CountCase{"AFirstCellTakesItsFirstReachablePartner",
                  {{2, 9001, 2}, {0, 0, 0}, {2, 9001, 9001}},
                  {},
                  {{{0, 0}, {2, 0}}}},
        CountCase{"AWalledInPartnerIsPassedOver",
                  {{3, 9001, 3}, {9001, 9001, 0}, {3, 0, 0}},
                  {},
                  {{{2, 0}, {0, 2}}}}),
    [](const auto& info) { return info.param.name; });

// A count that searches every pair one by one, as the rules state it; the core's counts must
// give the same pairs.
rules::PairList PairsByEverySearch(const Grid& grid, const rules::CountedCells& counted) {
    rules::PairList pairs;
    // Both cells of a pair are marked, so a cell belongs to at most one pair and later cells
    // choose from what is left.
    std::vector<bool> paired(counted.size(), false);
    for (std::size_t i = 0; i < counted.size(); ++i) {
        // Starts at 0 rather than i + 1, so each two cells are searched in both directions.
        for (std::size_t j = 0; j < counted.size(); ++j) {
            rules::Turns turns;
            if (i == j || counted.waiting[j] ||
                !rules::FindPath(grid, counted.cells[i], counted.cells[j], turns)) {
                continue;
            }
            if (counted.pictures[i] == counted.pictures[j] && !paired[i] && !paired[j]) {
                pairs.emplace_back(i, j);
                paired[i] = paired[j] = true;
            }
        }
    }
    return pairs;
}

TEST(RulesCountRandomTest, FullAndQuickCountsGiveThePairsOfASearchPerPair) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        // Each side is 2 to 12 cells long.
        Grid grid(2 + static_cast<int>(random() % 11), 2 + static_cast<int>(random() % 11));
        for (int cell = 0; cell < static_cast<int>(grid.CellCount()); ++cell) {
            const unsigned kind = random() % 10;
            // Of ten kinds, four give an empty cell, four a picture from 1 to 5, one a question
            // cell for those same pictures and one a numbered cell, 5301 or 5302.
            grid[cell] = kind < 4   ? 0
                         : kind < 8 ? 1 + static_cast<int>(random() % 5)
                         : kind < 9 ? 1001 + static_cast<int>(random() % 5)
                                    : 5301 + static_cast<int>(random() % 2);
        }
        std::vector<std::pair<int, int>> waiting;
        for (int cell = 0; cell < static_cast<int>(grid.CellCount()); ++cell) {
            // All the 5302 cells wait, which leaves 5301 as the active number.
            if (grid[cell] == 5302) {
                waiting.emplace_back(grid.XOf(cell), grid.YOf(cell));
            }
        }
        const rules::CountedCells counted = Counted(grid, waiting);
        rules::Reach reach;
        const rules::PairList expected = PairsByEverySearch(grid, counted);
        ASSERT_EQ(rules::FullCount(grid, counted, reach).pairs, expected) << "round " << round;
        ASSERT_EQ(rules::QuickCount(grid, counted).pairs, expected) << "round " << round;
    }
}

TEST(RulesCountTest, AFullCountLeavesTheTurnsOfTheLastPairASearchPerPairWouldTry) {
    // The last cell is (2, 2); the last cell it would search toward is (0, 2), round the left.
    const Grid grid = GridFromRows({{0, 0, 0}, {0, 9001, 0}, {1, 9001, 1}});
    const rules::CountedCells counted = Counted(grid);
    rules::Reach reach;
    const rules::CountResult full = rules::FullCount(grid, counted, reach);
    rules::Turns expected;
    ASSERT_TRUE(rules::FindPath(grid, grid.IndexOf(2, 2), grid.IndexOf(0, 2), expected));
    EXPECT_TRUE(full.searched);
    // From (2, 2) the path goes up to the top row, along it and down to (0, 2), so it turns twice.
    ASSERT_EQ(full.lastSearch.count, 2);
    EXPECT_EQ(full.lastSearch.cells, expected.cells);

    // A single cell has no partner, so no search takes place. The reach still holds the larger
    // board from above, and this count must not be misled by it.
    const Grid lone = GridFromRows({{1}});
    EXPECT_FALSE(rules::FullCount(lone, Counted(lone), reach).searched);
}

TEST(RulesReachTest, ListsSkipTheCellItselfAndWaitingCellsAndKeepABitPerPair) {
    const Grid grid = GridFromRows({{1, 2, 9001, 3}, {5301, 0, 0, 5301}});
    const rules::CountedCells counted = Counted(grid, {{0, 1}, {3, 1}});
    rules::Reach reach;
    rules::FullCount(grid, counted, reach);
    // Counted in row order: 1, 2, 3, 5301, 5301.
    EXPECT_EQ(reach.Reachable(0), std::vector<std::size_t>{1});
    // The picture 3 is cut off: the first cell's neighbours are both occupied, so it has no empty
    // cell to start from.
    EXPECT_EQ(reach.Unreachable(0), std::vector<std::size_t>{2});
    // A waiting cell has a list of its own but is left out of the others: position 4 lies straight
    // along an empty row from here and is still not listed.
    EXPECT_EQ(reach.Reachable(3), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(reach.PositionOf(grid.IndexOf(2, 0)), Grid::kNone) << "a stone is not counted";

    // A 100 x 100 area of pictures in a ring: its reach must stay near a bit per pair.
    Grid big(102, 102);
    for (int y = 1; y <= 100; ++y) {
        for (int x = 1; x <= 100; ++x) {
            big[big.IndexOf(x, y)] = 1 + (x + y) % 50;
        }
    }
    rules::Reach bigReach;
    rules::FullCount(big, Counted(big), bigReach);
    const std::size_t n = 100 * 100;
    // With 10,000 cells, a bit per pair takes 12,500,000 bytes, and the allowance of 64 bytes a
    // cell adds 665,856. A list of 8-byte positions would need up to 800,000,000.
    EXPECT_LE(bigReach.Bytes(), n * n / 8 + 64 * big.CellCount());
}

int Difficulty(const rules::CountResult& count) {
    return static_cast<int>(count.pairs.size());
}

// Counts how often each value occurs, empty cells included. Swapping cells cannot change it, so a
// difference means that a picture was lost, added or altered.
std::map<std::int32_t, int> Pictures(const Grid& grid) {
    std::map<std::int32_t, int> pictures;
    for (std::int32_t value : grid.values()) {
        ++pictures[value];
    }
    return pictures;
}

TEST(RulesLevelTest, AdjustmentMovesPicturesWithinItsBudgetAndKeepsThemAll) {
    std::mt19937 random(11);
    int moved = 0;
    for (int round = 0; round < 200; ++round) {
        Grid grid = Grid::AroundMap(
            std::vector<std::vector<std::int32_t>>(8, std::vector<std::int32_t>(8, 1)), 8, 8,
            {false, false, false, false});
        rules::ShapeList shapes = rules::OrderedShapeList();
        std::shuffle(shapes.begin(), shapes.end(), random);
        rules::DealPictures(grid, shapes);
        const auto before = Pictures(grid);
        // The deal puts each picture on two neighbours; the shuffle's draw spreads them.
        rules::CountedCells counted = Counted(grid);
        rules::PermuteValues(
            static_cast<int>(counted.size()),
            [&random](int from, int to) {
                // Draws from the range that includes from but not to, so to must be the greater of
                // the two.
                return from + static_cast<int>(random() % static_cast<unsigned>(to - from));
            },
            [&](int i, int j) {
                std::swap(grid[counted.cells[static_cast<std::size_t>(i)]],
                          grid[counted.cells[static_cast<std::size_t>(j)]]);
            });
        EXPECT_EQ(Pictures(grid), before);
        // The swaps changed the grid under the first list, so the cells are counted afresh before
        // the reach is built.
        counted = Counted(grid);
        rules::Reach reach;
        rules::CountResult count = rules::FullCount(grid, counted, reach);
        const int n = Difficulty(count);
        const int d = static_cast<int>(random() % 12);
        int told = 0;
        const int exchanges = rules::AdjustLevel(grid, counted, reach, d, count,
                                                 [&](const rules::CountResult&) { ++told; });
        moved += exchanges;
        EXPECT_EQ(Pictures(grid), before) << "round " << round;
        // The budget is the distance to the target plus one: going from 9 pairs to 4 may take at
        // most 6 exchanges.
        EXPECT_LE(exchanges, std::abs(d - n) + 1) << "round " << round;
        // AdjustLevel keeps both the counted cells and the count in step with its exchanges, so a
        // new count over the same list must find the same pairs.
        const rules::CountResult recount = rules::QuickCount(grid, counted);
        EXPECT_EQ(recount.pairs, count.pairs) << "the pairs told are those of the board";
        // A board already at its target is left alone and the callback is not run.
        if (n == d) {
            EXPECT_EQ(told, 0);
            EXPECT_EQ(exchanges, 0);
        }
    }
    // Guards against a pass in which no round exchanged anything and the checks above proved
    // nothing.
    EXPECT_GT(moved, 0);
}

}  // namespace
}  // namespace velmora::testing
