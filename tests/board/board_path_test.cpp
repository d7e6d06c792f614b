/*
 * Tests the search for a path of at most two turns between two cells. FindBlocks answers whether
 * such a path exists and leaves its turning cells, in order from the start, in wayPoints; a
 * straight path or a failed search leaves that queue empty. Hand-made maps fix the choice among
 * several paths, the scans and the borders. A long random test then compares the search with an
 * independent reachability reference, with the same search spelled out through the public scans,
 * and with a check of the path itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <random>

#include "board/BoardFixture.h"
#include "support/ReferenceReach.h"

namespace velmora::testing {
namespace {

using Points = std::vector<std::pair<int, int>>;

class BoardPathTest : public BoardFixture {};

TEST_F(BoardPathTest, NeighboursAndAnOpenRowJoinStraightWithAnEmptyQueue) {
    BuildValues({{9, 9, 9, 9, 9, 9}, {9, 0, 0, 0, 0, 9}, {9, 1, 0, 0, 1, 9}, {9, 9, 9, 9, 9, 9}});
    EXPECT_TRUE(board->FindBlocks(At(1, 2), At(4, 2)));
    EXPECT_TRUE(board->wayPoints.empty());
    EXPECT_EQ(board->FindStraightBlocks(At(1, 2), At(4, 2)), At(4, 2));
    // The search looks at the path and not at the pictures: a 1 and a 9 side by side are joined.
    EXPECT_TRUE(board->FindBlocks(At(4, 2), At(5, 2)));
    EXPECT_TRUE(board->wayPoints.empty());
    // For cells that share neither row nor column the straight scan hands back its start, so a
    // caller must compare the result with the end.
    EXPECT_EQ(board->FindStraightBlocks(At(1, 1), At(4, 2)), At(1, 1)) << "not in line";
}

TEST_F(BoardPathTest, TwoTurnsGoUpAlongAndDownWithBothTurningCellsQueued) {
    BuildValues({{9, 9, 9, 9, 9, 9}, {9, 0, 0, 0, 0, 9}, {9, 1, 0, 5, 1, 9}, {9, 9, 9, 9, 9, 9}});
    // A blocked straight scan returns the cell that stopped it, here the 5 at (3, 2).
    EXPECT_EQ(board->FindStraightBlocks(At(1, 2), At(4, 2)), At(3, 2));
    Block* reportedStart = nullptr;
    Block* reportedEnd = nullptr;
    EXPECT_TRUE(board->FindBlocks(At(1, 2), At(4, 2), [&](Block* a, Block* b) {
        reportedStart = a;
        reportedEnd = b;
    }));
    EXPECT_EQ(WayPoints(), (Points{{1, 1}, {4, 1}}));
    EXPECT_EQ(reportedStart, At(1, 2));
    EXPECT_EQ(reportedEnd, At(4, 2));
}

TEST_F(BoardPathTest, OneTurnQueuesTheCorner) {
    BuildValues({{1, 0, 0}, {9, 9, 0}, {9, 9, 1}});
    EXPECT_TRUE(board->FindBlocks(At(0, 0), At(2, 2)));
    EXPECT_EQ(WayPoints(), (Points{{2, 0}}));
    // Searching the other way finds the same single corner, so a path with one turn reads alike in
    // both directions.
    EXPECT_TRUE(board->FindBlocks(At(2, 2), At(0, 0)));
    EXPECT_EQ(WayPoints(), (Points{{2, 0}}));
}

TEST_F(BoardPathTest, TheQueueHoldsTheLastSearchEvenAcrossACountThatSearchedNothing) {
    constexpr int kStone = 9001;
    BuildValues({{1, 0, 0}, {kStone, kStone, 0}, {kStone, kStone, 2}});
    ASSERT_TRUE(board->FindBlocks(At(0, 0), At(2, 2)));
    board->UpdateRemovableBlocks();  // two different pictures: no pair to search for
    EXPECT_EQ(WayPoints(), (Points{{2, 0}}));

    BuildValues({{1, 0, 0}, {kStone, kStone, 0}, {kStone, kStone, 1}});
    board->UpdateRemovableBlocks();
    // The count searches through the same queue, so wayPoints may hold a path that no direct
    // FindBlocks call asked for.
    EXPECT_EQ(WayPoints(), (Points{{2, 0}})) << "the count's own search leaves its corner";
}

TEST_F(BoardPathTest, ZShapedPathIsPreferredToTheLShapedOne) {
    BuildValues({{0, 0, 0, 1}, {0, 0, 0, 9}, {1, 0, 0, 9}});
    EXPECT_TRUE(board->FindBlocks(At(3, 0), At(0, 2)));
    // The corner (0, 0) alone would also do. The search goes left from (3, 0) and tries to turn at
    // each cell, so column 2 succeeds before column 0 is reached.
    EXPECT_EQ(WayPoints(), (Points{{2, 0}, {2, 2}}));
}

TEST_F(BoardPathTest, OpenBorderRowCarriesAUPathAndAClosedOneDoesNot) {
    const std::vector<std::vector<int>> map{{9, 1, 9, 9, 9, 1}, {9, 9, 9, 9, 9, 9}};
    // The first flag opens the top border, which adds a row above the map. The map's first row is
    // therefore row 1 here and row 0 on the closed board below.
    BuildValues(map, {false, true, true, true});
    EXPECT_TRUE(board->FindBlocks(At(1, 1), At(5, 1)));
    EXPECT_EQ(WayPoints(), (Points{{1, 0}, {5, 0}}));

    BuildValues(map, kClosed);
    EXPECT_FALSE(board->FindBlocks(At(1, 0), At(5, 0)));
    EXPECT_TRUE(board->wayPoints.empty());
}

TEST_F(BoardPathTest, BlockedCellsAndTheGridEdgeEndTheSearch) {
    BuildValues({{9, 9, 9, 9}, {9, 1, 9, 0}, {9, 9, 9, 1}});
    // All four neighbours of (1, 1) are occupied, so the search cannot leave its start.
    EXPECT_FALSE(board->FindBlocks(At(1, 1), At(3, 2)));
    EXPECT_TRUE(board->wayPoints.empty());

    BuildValues({{1, 9}, {9, 1}});
    EXPECT_FALSE(board->FindBlocks(At(0, 0), At(1, 1)));
    // The turn function runs once for each empty cell passed. Column 0 has no cell to its left, so
    // it must not run at all and the scan yields null.
    EXPECT_EQ(board->FindLeftBlocks(At(0, 0), At(1, 1),
                                    [](Block*, std::int32_t, Block*) {
                                        ADD_FAILURE() << "no cell left of column 0 to turn from";
                                        return static_cast<Block*>(nullptr);
                                    }),
              nullptr);
    EXPECT_TRUE(board->wayPoints.empty());
}

TEST_F(BoardPathTest, EveryKindOfOccupiedCellBlocksLikeAPicture) {
    for (int between : {9001, 9002, 1005, 5301, 5}) {
        BuildValues({{1, between, 1}});
        // Blocking depends on the cell being occupied, not on isActive, so even an inactive cell
        // stands in the way.
        At(1, 0)->isActive = false;
        EXPECT_FALSE(board->FindBlocks(At(0, 0), At(2, 0))) << between;
    }
    BuildValues({{1, 0, 1}});
    EXPECT_TRUE(board->FindBlocks(At(0, 0), At(2, 0)));
}

TEST_F(BoardPathTest, PlainScansStopAtTheFirstOccupiedCellOrReturnTheLast) {
    BuildValues({{1, 0, 0, 5, 0, 0}});
    // With bound 2 the scan meets only empty cells and returns the last one. With bound 5 it stops
    // at the 5 in column 3.
    EXPECT_EQ(board->FindRightBlocks(At(0, 0), 2, At(3, 0)), At(2, 0));
    EXPECT_EQ(board->FindRightBlocks(At(0, 0), 5, At(3, 0)), At(3, 0));
    EXPECT_EQ(board->FindRightBlocks(4, 0, 5, nullptr), At(5, 0));
    // A scan from a block begins at the next cell, here column -1, which already lies past the
    // bound 0. Callers must be ready for null.
    EXPECT_EQ(board->FindLeftBlocks(At(0, 0), 0, nullptr), nullptr) << "start beyond the bound";
    EXPECT_EQ(board->FindLeftBlocks(5, 0, 0, nullptr), At(3, 0));
}

// Straight legs through empty cells from start through each turning cell to end.
::testing::AssertionResult IsLegalPath(const Board& board, const Block* start, const Block* end,
                                       const std::vector<int>& values) {
    // Checks the path in wayPoints against values, a copy of the grid stored row by row, so cell
    // (x, y) is at x + y * SIZE_X. The list becomes start, turning cells, end. Start and end hold
    // pictures and are exempt from the emptiness test.
    std::vector<std::pair<int, int>> points{{start->indexX, start->indexY}};
    for (const Ref<Block>& turn : board.wayPoints) {
        if (values[static_cast<std::size_t>(turn->indexX + turn->indexY * board.SIZE_X)] != 0) {
            return ::testing::AssertionFailure() << "a turning cell is occupied";
        }
        points.emplace_back(turn->indexX, turn->indexY);
    }
    points.emplace_back(end->indexX, end->indexY);
    // Two turns plus both ends make four points.
    if (points.size() > 4) {
        return ::testing::AssertionFailure() << "more than two turns";
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        auto [x0, y0] = points[i - 1];
        auto [x1, y1] = points[i];
        // This must come before the walk below: on a slanted leg such as (0, 0) to (1, 2) the
        // steps would miss the target and run off the grid.
        if (x0 != x1 && y0 != y1) {
            return ::testing::AssertionFailure() << "a leg is not straight";
        }
        // Each difference of comparisons gives -1, 0 or 1. From (1, 2) to (1, 1) the step is (0,
        // -1), and the loop ends at once because no cell lies between.
        int dx = (x1 > x0) - (x1 < x0);
        int dy = (y1 > y0) - (y1 < y0);
        for (int x = x0 + dx, y = y0 + dy; x != x1 || y != y1; x += dx, y += dy) {
            if (values[static_cast<std::size_t>(x + y * board.SIZE_X)] != 0) {
                return ::testing::AssertionFailure() << "a leg crosses an occupied cell";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The search written out with the board's public scans, one attempt after another, as the
// rules describe it; the board's own search must choose the same path.
Points SearchWithPublicScans(Board& board, Block* start, Block* end) {
    board.wayPoints.clear();
    // An empty list means a straight path. A failed search returns the impossible point (-1, -1)
    // instead, so that the two results differ.
    if (board.FindStraightBlocks(start, end) == end) {
        return {};
    }
    using Turn = Board::TurnFunc;
    Turn up = [&board](Block* c, std::int32_t bound, Block* t) {
        return board.FindUpBlocks(c, bound, t);
    };
    Turn down = [&board](Block* c, std::int32_t bound, Block* t) {
        return board.FindDownBlocks(c, bound, t);
    };
    Turn left = [&board](Block* c, std::int32_t bound, Block* t) {
        return board.FindLeftBlocks(c, bound, t);
    };
    Turn right = [&board](Block* c, std::int32_t bound, Block* t) {
        return board.FindRightBlocks(c, bound, t);
    };
    // Rows grow downwards. On a tie, an end in the same column counts as right and one in the same
    // row as upper, which decides the direction tried first.
    const bool isLeft = end->indexX < start->indexX;
    const bool isLower = end->indexY > start->indexY;
    const Turn& vertical = isLower ? down : up;
    const Turn& horizontal = isLeft ? left : right;
    // The order is the rule under test: towards the end sideways, towards it vertically, then away
    // from it vertically, and away from it sideways last. Changing the order could pick another
    // valid path and break the comparison.
    std::array<std::function<Block*()>, 4> attempts{
        [&] {
            return isLeft ? board.FindLeftBlocks(start, end, vertical)
                          : board.FindRightBlocks(start, end, vertical);
        },
        [&] {
            return isLower ? board.FindDownBlocks(start, end, horizontal)
                           : board.FindUpBlocks(start, end, horizontal);
        },
        [&] {
            return isLower ? board.FindUpBlocks(start, end, horizontal)
                           : board.FindDownBlocks(start, end, horizontal);
        },
        [&] {
            return isLeft ? board.FindRightBlocks(start, end, vertical)
                          : board.FindLeftBlocks(start, end, vertical);
        },
    };
    for (const auto& attempt : attempts) {
        // An attempt that fails may have queued turning cells, so each one starts with an empty
        // queue.
        board.wayPoints.clear();
        if (Board::IsSameBlock(attempt(), end)) {
            Points points;
            for (const Ref<Block>& turn : board.wayPoints) {
                points.emplace_back(turn->indexX, turn->indexY);
            }
            return points;
        }
    }
    board.wayPoints.clear();
    return {{-1, -1}};
}

TEST_F(BoardPathTest, AgreesWithAReferenceSearchOnRandomBoards) {
    // The fixed seed makes a failing round repeatable with the same standard library; how
    // std::shuffle draws its numbers may differ between libraries.
    std::mt19937 random(20261223);
    int searches = 0;
    int found = 0;
    for (int round = 0; round < 1000; ++round) {
        const int width = 1 + static_cast<int>(random() % 10);
        const int height = 1 + static_cast<int>(random() % 10);
        // Sixteen rounds go through every combination of open and closed borders.
        const int wallBits = round % 16;
        const Walls walls{(wallBits & 1) != 0, (wallBits & 2) != 0, (wallBits & 4) != 0,
                          (wallBits & 8) != 0};
        // Between 30 and 89 percent of the cells are filled, which gives both open and crowded
        // boards.
        const unsigned fill = 30 + random() % 60;
        std::vector<std::vector<int>> rows(static_cast<std::size_t>(height),
                                           std::vector<int>(static_cast<std::size_t>(width)));
        for (auto& row : rows) {
            for (int& value : row) {
                value = random() % 100 < fill ? 1 + static_cast<int>(random() % 5) : 0;
            }
        }
        BuildValues(rows, walls);
        const int gridWidth = board->SIZE_X;
        // The copy is taken from the built board rather than from rows, because open borders
        // enlarge the grid and shift the cells.
        std::vector<int> values;
        for (int y = 0; y < board->SIZE_Y; ++y) {
            for (int x = 0; x < gridWidth; ++x) {
                values.push_back(At(x, y)->shapeNum);
            }
        }
        std::vector<std::size_t> starts;
        for (std::size_t s = 0; s < values.size(); ++s) {
            if (values[s] != 0) {
                starts.push_back(s);
            }
        }
        // At most eight random starts per board keep the run short; each is still tried against
        // every other occupied cell.
        std::shuffle(starts.begin(), starts.end(), random);
        starts.resize(std::min<std::size_t>(starts.size(), 8));
        // Fills the reach lists that FindAvailableBlockList reads below. The boards hold only
        // pictures 1 to 5, so no obstacle or inactive number makes a list shorter than the
        // reference.
        board->AllFindBlocks();
        for (std::size_t s : starts) {
            const std::vector<bool> reachable =
                ReferenceReachable(values, gridWidth, board->SIZE_Y, static_cast<int>(s));
            Block* start = At(static_cast<int>(s) % gridWidth, static_cast<int>(s) / gridWidth);
            std::size_t reachableCells = 0;
            for (std::size_t e = 0; e < values.size(); ++e) {
                reachableCells += e != s && reachable[e] ? 1 : 0;
            }
            ASSERT_EQ(board->FindAvailableBlockList(start).size(), reachableCells)
                << "round " << round;
            for (std::size_t e = 0; e < values.size(); ++e) {
                if (e == s || values[e] == 0) {
                    continue;
                }
                Block* end = At(static_cast<int>(e) % gridWidth, static_cast<int>(e) / gridWidth);
                const bool joined = board->FindBlocks(start, end);
                ++searches;
                // ASSERT ends the test at the first mismatch instead of printing thousands of
                // related failures.
                ASSERT_EQ(joined, reachable[e])
                    << "round " << round << " from " << start->indexX << "," << start->indexY
                    << " to " << end->indexX << "," << end->indexY;
                // Every fifth round also compares the exact path. As 5 and 16 share no factor,
                // these rounds still meet all sixteen border combinations.
                if (round % 5 == 0) {
                    // The path is read first because SearchWithPublicScans clears and refills the
                    // same queue.
                    const Points chosen = joined ? WayPoints() : Points{{-1, -1}};
                    ASSERT_EQ(SearchWithPublicScans(*board, start, end), chosen)
                        << "round " << round;
                }
                if (joined) {
                    ++found;
                    ASSERT_TRUE(IsLegalPath(*board, start, end, values)) << "round " << round;
                } else {
                    ASSERT_TRUE(board->wayPoints.empty());
                }
            }
        }
        // Freed cells of earlier rounds would only slow the next ones down.
        for (std::size_t i = 0; i < board->floor->ChildCount(); ++i) {
            // Walking by index reaches every child only if Destroy leaves the child list unchanged
            // until the frame that follows.
            board->floor->Child(i)->Destroy();
        }
        Frames(1);
    }
    // Guards against a run that proves little, for example one with nearly empty boards or hardly
    // any joined cells.
    EXPECT_GT(searches, 10000);
    EXPECT_GT(found, searches / 10);
}

}  // namespace
}  // namespace velmora::testing
