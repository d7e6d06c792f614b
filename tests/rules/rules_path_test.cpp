/*
 * Checks rules::FindPath on small written-out boards and on random ones. The table cases fix
 * whether two cells join and which turning cells are chosen. The random boards compare each search
 * with a reference reachability search, with the reach filled by FullCount, and with a second
 * search put together here from ScanWithTurn. Both searches hand back their corners in a
 * rules::Turns, which the helpers convert to points or walk leg by leg.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "rules/GridRows.h"
#include "rules/PairCount.h"
#include "rules/PathSearch.h"
#include "rules/Reach.h"
#include "support/ReferenceReach.h"

namespace velmora::testing {
namespace {

using rules::Direction;
using rules::Grid;
using Points = std::vector<std::pair<int, int>>;

// Only the first count entries are read. An empty list means a straight path or no path at all, so
// callers compare the joined result as well.
Points PointsOf(const Grid& grid, const rules::Turns& turns) {
    Points points;
    for (int i = 0; i < turns.count; ++i) {
        const int cell = turns.cells[static_cast<std::size_t>(i)];
        points.emplace_back(grid.XOf(cell), grid.YOf(cell));
    }
    return points;
}

// Points are (x, y) while rows run from top to bottom, so a point names rows[y][x]: in
// UOverABlockedRow the end (3, 1) is the last cell of the second row.
struct PathCase {
    std::string name;
    std::vector<std::vector<int>> rows;
    std::pair<int, int> start;
    std::pair<int, int> end;
    bool joined;
    Points turns;
};

class RulesPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(RulesPathTest, FindsThePathTheRulesChoose) {
    const PathCase& c = GetParam();
    const Grid grid = GridFromRows(c.rows);
    rules::Turns turns;
    const bool joined = rules::FindPath(grid, grid.IndexOf(c.start.first, c.start.second),
                                        grid.IndexOf(c.end.first, c.end.second), turns);
    EXPECT_EQ(joined, c.joined);
    EXPECT_EQ(PointsOf(grid, turns), c.turns);
}

// The expected turns settle which of several legal paths wins: ZBeforeL could join its cells with
// one turn at (0, 0), yet must bend at (2, 0) and (2, 2). Paths stay inside the grid, so
// DiagonalWithoutRoom cannot go around. The only way through ThreeTurnsAreTooMany bends at (0, 0),
// (2, 0) and (2, 2), one turn over the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RulesPathTest,
    ::testing::Values(
        PathCase{"Neighbours", {{1, 1}}, {0, 0}, {1, 0}, true, {}},
        PathCase{"StraightThroughEmptyCells", {{1, 0, 0, 1}}, {0, 0}, {3, 0}, true, {}},
        PathCase{"UOverABlockedRow",
                 {{0, 0, 0, 0}, {1, 0, 5, 1}},
                 {0, 1},
                 {3, 1},
                 true,
                 {{0, 0}, {3, 0}}},
        PathCase{"OneTurn", {{1, 0, 0}, {9, 9, 0}, {9, 9, 1}}, {0, 0}, {2, 2}, true, {{2, 0}}},
        PathCase{"ZBeforeL",
                 {{0, 0, 0, 1}, {0, 0, 0, 9}, {1, 0, 0, 9}},
                 {3, 0},
                 {0, 2},
                 true,
                 {{2, 0}, {2, 2}}},
        PathCase{"WalledIn", {{9, 9, 9, 9}, {9, 1, 9, 0}, {9, 9, 9, 1}}, {1, 1}, {3, 2}, false, {}},
        PathCase{"DiagonalWithoutRoom", {{1, 9}, {9, 1}}, {0, 0}, {1, 1}, false, {}},
        PathCase{"ThreeTurnsAreTooMany",
                 {{0, 0, 0, 9}, {0, 9, 0, 9}, {1, 9, 0, 1}, {9, 9, 9, 9}},
                 {0, 2},
                 {3, 2},
                 false,
                 {}}),
    [](const auto& info) { return info.param.name; });

// Straight legs through empty cells from start through each turning cell to end.
::testing::AssertionResult IsLegalPath(const Grid& grid, int start, int end,
                                       const rules::Turns& turns) {
    std::vector<int> points{start};
    for (int i = 0; i < turns.count; ++i) {
        const int turn = turns.cells[static_cast<std::size_t>(i)];
        if (grid[turn] != 0) {
            return ::testing::AssertionFailure() << "a turning cell is occupied";
        }
        points.push_back(turn);
    }
    points.push_back(end);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const int x0 = grid.XOf(points[i - 1]);
        const int y0 = grid.YOf(points[i - 1]);
        const int x1 = grid.XOf(points[i]);
        const int y1 = grid.YOf(points[i]);
        if (x0 != x1 && y0 != y1) {
            return ::testing::AssertionFailure() << "a leg is not straight";
        }
        // The sign of each difference gives a step of -1, 0 or 1: from x 3 to x 0 it is 0 - 1 =
        // -1.
        const int dx = (x1 > x0) - (x1 < x0);
        const int dy = (y1 > y0) - (y1 < y0);
        // Both ends of the leg are left out, since start and end are occupied and turning cells
        // were tested above. The straightness check must come first, or the walk could miss its
        // target and never stop.
        for (int x = x0 + dx, y = y0 + dy; x != x1 || y != y1; x += dx, y += dy) {
            if (grid[grid.IndexOf(x, y)] != 0) {
                return ::testing::AssertionFailure() << "a leg crosses an occupied cell";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The search put together from the core's scans with a caller's turn function, one attempt
// after another as the rules describe it; FindPath must choose the same path.
bool SearchWithCallerTurns(const Grid& grid, int start, int end, rules::Turns& turns) {
    turns.count = 0;
    if (rules::StraightCell(grid, start, end) == end) {
        return true;
    }
    const int ex = grid.XOf(end);
    const int ey = grid.YOf(end);
    const bool left = ex < grid.XOf(start);
    const bool lower = ey > grid.YOf(start);
    // A shared column counts as Right and a shared row as Up. In UOverABlockedRow both cells are
    // in row 1, so toward is Up, and the second attempt is the one that leaves through (0, 0).
    const Direction across = left ? Direction::Left : Direction::Right;
    const Direction toward = lower ? Direction::Down : Direction::Up;
    // The order matters: the first attempt that reaches end decides the path, and the two that
    // start by moving away from end come last.
    const std::array<std::pair<Direction, Direction>, 4> attempts{{
        {across, toward},
        {toward, across},
        {lower ? Direction::Up : Direction::Down, across},
        {left ? Direction::Right : Direction::Left, toward},
    }};
    // Named copies rather than a structured binding, which clang's lambdas cannot capture.
    for (const auto& attempt : attempts) {
        const Direction leg = attempt.first;
        const Direction turn = attempt.second;
        const int step = rules::StepOf(turn);
        // Scans the middle leg from the cell beside the corner, as far as the column of end for a
        // horizontal turn or its row for a vertical one.
        auto turnFrom = [&grid, turn, step, ex, ey](int corner, int, int) {
            const int x = grid.XOf(corner);
            const int y = grid.YOf(corner);
            return rules::IsHorizontal(turn) ? rules::ScanCells(grid, turn, x + step, y, ex)
                                             : rules::ScanCells(grid, turn, x, y + step, ey);
        };
        const bool horizontal = rules::IsHorizontal(leg);
        // The scan begins one cell past start, because start itself is occupied and would block
        // it.
        const int x = grid.XOf(start) + (horizontal ? rules::StepOf(leg) : 0);
        const int y = grid.YOf(start) + (horizontal ? 0 : rules::StepOf(leg));
        // Cleared for each attempt, so no corner of a failed one can end up in the path of the
        // next.
        turns.count = 0;
        if (rules::ScanWithTurn(grid, leg, x, y, rules::EdgeOf(grid, leg), end, turnFrom, turns) ==
            end) {
            return true;
        }
    }
    turns.count = 0;
    return false;
}

// Sides are 1 to 12 cells, the fill is 20 to 89 percent and pictures are 1 to 6. Remainders of raw
// mt19937 output give the same boards with every standard library, which the standard
// distributions do not promise.
Grid RandomGrid(std::mt19937& random) {
    const int width = 1 + static_cast<int>(random() % 12);
    const int height = 1 + static_cast<int>(random() % 12);
    const unsigned fill = 20 + random() % 70;
    Grid grid(width, height);
    for (int cell = 0; cell < static_cast<int>(grid.CellCount()); ++cell) {
        grid[cell] = random() % 100 < fill ? 1 + static_cast<int>(random() % 6) : 0;
    }
    return grid;
}

// Every round checks every ordered pair of occupied cells: the search, its path, the search
// put together from the scans, and the full count's reachability all against the reference.
TEST(RulesCrossCheckTest, AgreesWithABreadthFirstSearchOnRandomBoards) {
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(20261224);
    int searches = 0;
    int joinedCount = 0;
    for (int round = 0; round < 400; ++round) {
        const Grid grid = RandomGrid(random);
        const rules::CountedCells counted = AllOccupied(grid);
        rules::Reach reach;
        rules::FullCount(grid, counted, reach);
        for (std::size_t a = 0; a < counted.size(); ++a) {
            const int start = counted.cells[a];
            // One reference search per start serves every end in the inner loop.
            const std::vector<bool> reachable =
                ReferenceReachable(grid.values(), grid.width(), grid.height(), start);
            for (std::size_t b = 0; b < counted.size(); ++b) {
                if (a == b) {
                    continue;
                }
                const int end = counted.cells[b];
                rules::Turns turns;
                const bool joined = rules::FindPath(grid, start, end, turns);
                ++searches;
                joinedCount += joined ? 1 : 0;
                const std::string where = "round " + std::to_string(round) + " from " +
                                          std::to_string(start) + " to " + std::to_string(end);
                ASSERT_EQ(joined, reachable[static_cast<std::size_t>(end)]) << where;
                // Joins takes positions in the counted list, not grid cells like the other checks.
                ASSERT_EQ(reach.Joins(a, b), joined) << where;
                ASSERT_TRUE(!joined || IsLegalPath(grid, start, end, turns)) << where;
                ASSERT_TRUE(joined || turns.count == 0) << where;
                rules::Turns scanned;
                ASSERT_EQ(SearchWithCallerTurns(grid, start, end, scanned), joined) << where;
                ASSERT_EQ(PointsOf(grid, scanned), PointsOf(grid, turns)) << where;
            }
        }
    }
    // These floors keep the test from passing on boards that hardly try anything: enough pairs
    // must be searched, and more than a tenth of them must join.
    EXPECT_GT(searches, 100000);
    EXPECT_GT(joinedCount, searches / 10);
}

}  // namespace
}  // namespace velmora::testing
