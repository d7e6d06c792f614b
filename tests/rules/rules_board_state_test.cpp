/*
 * Drives BoardState through small hand-drawn boards, from set-up over counting, removal and
 * shuffling to touches and hints, and compares its lists and grid with values worked out by hand.
 * Cells are named by index, row by row from the top left. Removing cells changes the grid and
 * lists at once, but the pairs and the stuck answer are read only after a fresh count, so the
 * tests call QuickCount before they look at either.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "rules/BoardState.h"
#include "rules/GridRows.h"

namespace velmora::testing {
namespace {

using rules::BoardState;
using rules::CellPair;
using rules::Grid;

// A board state put on the board cell by cell from rows drawn from the top, the way a set-up
// meets them.
BoardState StateOf(const std::vector<std::vector<int>>& rows) {
    const Grid grid = GridFromRows(rows);
    BoardState state;
    state.Reset(grid.width(), grid.height());
    // Rising index is reading order, which the expected lists rely on, and so does the pairing of
    // numbers, where a cell joins an earlier one of the same number.
    for (int cell = 0; cell < static_cast<int>(grid.CellCount()); ++cell) {
        state.AddCell(cell, grid[cell]);
    }
    return state;
}

std::vector<std::int32_t> SortedPictures(const BoardState& state) {
    std::vector<std::int32_t> pictures;
    for (int cell : state.clearable()) {
        pictures.push_back(PictureOf(state.ValueAt(cell)));
    }
    // Sorted, so two boards compare equal when they hold the same pictures, wherever these lie.
    std::sort(pictures.begin(), pictures.end());
    return pictures;
}

// Draws from the half-open range [from, to): 3 and 7 give 3 to 6. The range must not be empty, as
// the remainder would then divide by zero. The generator lives inside the lambda, so a copy
// repeats the draws from the point where it was copied.
auto SeededDraw(unsigned seed) {
    return [random = std::mt19937(seed)](int from, int to) mutable {
        return from + static_cast<int>(random() % static_cast<unsigned>(to - from));
    };
}

TEST(RulesBoardStateTest, SetUpListsCellsInReadingOrderAndLeavesLoneNumbersOut) {
    // Index:  0     1     2     3
    //         4     5     6     7
    BoardState state = StateOf({{1, 1005, 9001, 5301}, {5302, 1, 5, 5301}});
    EXPECT_EQ(state.clearable(), (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(state.shufflable(), (std::vector<int>{0, 1, 5, 6}));
    EXPECT_EQ(state.questions(), (std::vector<int>{1}));
    EXPECT_EQ(state.ValueAt(1), 5) << "a question cell holds its plain picture while dealt";

    // 5302 stands on the board once, so cell 4 goes, while the 5301s at 3 and 7 have each other
    // and stay.
    EXPECT_EQ(state.DropLoneNumbers(), (std::vector<int>{4}));
    EXPECT_EQ(state.ValueAt(4), BLANK);
    EXPECT_EQ(state.clearable(), (std::vector<int>{0, 1, 3, 5, 6, 7}));
    EXPECT_TRUE(state.HasTurn(3));
    EXPECT_TRUE(state.Touchable(7));
    EXPECT_FALSE(state.Touchable(2)) << "stones are never touched";

    state.MarkQuestions();
    EXPECT_EQ(state.ValueAt(1), 1005);
    EXPECT_EQ(state.ValueAt(Grid::kNone), BLANK);
}

TEST(RulesBoardStateTest, RemovingANumberedPairPassesTheTurnAndOpensThePath) {
    // The 5302s wait; the 5301s shut the left 1 in until they go.
    BoardState state = StateOf({{1, 5301, 0, 1}, {5302, 5301, 9001, 5302}});
    state.QuickCount();
    EXPECT_TRUE(state.Waiting(4));
    EXPECT_FALSE(state.Touchable(4));
    EXPECT_EQ(state.pairs(), (std::vector<CellPair>{{1, 5}}));
    EXPECT_FALSE(state.Joined({0, 3}));

    state.Remove(1, 5);
    EXPECT_EQ(state.ValueAt(1), BLANK);
    EXPECT_EQ(state.ValueAt(5), BLANK);
    EXPECT_EQ(state.clearable(), (std::vector<int>{0, 3, 4, 7}));
    EXPECT_TRUE(state.HasTurn(4));
    EXPECT_TRUE(state.HasTurn(7));
    // Row 0 now reads 1, 0, 0, 1, a straight path, and Joined has to see it before any new count.
    EXPECT_TRUE(state.Joined({0, 3}));
    state.QuickCount();
    EXPECT_EQ(state.pairs(), (std::vector<CellPair>{{0, 3}})) << "5302s have no path";
    EXPECT_FALSE(state.IsStuck());

    // A forced hint may lack its second cell: the first goes alone.
    state.Remove(0, Grid::kNone);
    EXPECT_EQ(state.clearable(), (std::vector<int>{3, 4, 7}));
    // The 1 left at 3 has no partner and still covers cell 7, whose other neighbour is a stone, so
    // the 5302s stay apart.
    state.QuickCount();
    EXPECT_TRUE(state.IsStuck());
}

TEST(RulesBoardStateTest, LevelControlTellsEveryExchangeItMakes) {
    const std::vector<std::vector<int>> rows = {
        {1, 2, 3, 4, 5, 6}, {0, 0, 5301, 5301, 0, 0}, {6, 5, 4, 3, 2, 1}, {9001, 1, 2, 3, 1, 2}};
    int moved = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        BoardState state = StateOf(rows);
        const std::vector<std::int32_t> pictures = SortedPictures(state);
        // Replaying what it was told on a grid of our own has to give the state's grid.
        Grid told = state.grid();
        // Holds told by reference, so one callback follows both the permutation and the level
        // control.
        auto replay = [&told](int a, int b) { std::swap(told[a], told[b]); };
        state.Permute(SeededDraw(seed), replay);
        EXPECT_EQ(told.values(), state.grid().values());
        EXPECT_EQ(state.ValueAt(8), 5301) << "numbered cells stay";
        EXPECT_EQ(state.ValueAt(18), 9001) << "stones stay";
        state.FullCount();
        int counts = 0;
        const int difficulty = static_cast<int>(seed % 8);
        const int exchanges = state.AdjustLevel(difficulty, replay, [&] { ++counts; });
        EXPECT_EQ(told.values(), state.grid().values());
        EXPECT_EQ(SortedPictures(state), pictures);
        EXPECT_LE(exchanges, counts) << "each exchange is followed by a count";
        moved += exchanges;
        // Copied before the recount replaces the list. A last exchange left uncounted would show
        // up as a difference between the two.
        const std::vector<CellPair> toldPairs = state.pairs();
        state.QuickCount();
        EXPECT_EQ(state.pairs(), toldPairs) << "the last count told is the board's";
    }
    // Without this, a level control that never exchanged anything would pass every check in the
    // loop.
    EXPECT_GT(moved, 0);
}

TEST(RulesBoardStateTest, ASnapshotBringsBackValuesListsAndTurns) {
    BoardState state = StateOf({{1, 0, 1, 5301}, {2, 0, 2, 5301}, {0, 0, 0, 0}});
    state.QuickCount();
    const BoardState::Snapshot before = state.TakeSnapshot();
    state.Remove(3, 7);
    state.Remove(0, 2);
    // With the numbers gone here, the turn at cell 3 further down has to come back through
    // Restore.
    ASSERT_TRUE(state.numbers().empty());
    state.Restore(before);
    EXPECT_EQ(state.grid().values(), before.values);
    EXPECT_EQ(state.clearable(), (std::vector<int>{0, 2, 3, 4, 6, 7}));
    EXPECT_EQ(state.shufflable(), (std::vector<int>{0, 2, 4, 6}));
    EXPECT_TRUE(state.HasTurn(3));
}

TEST(RulesBoardStateTest, ClearingEverythingLeftEmptiesTheBoard) {
    BoardState state = StateOf({{1, 2, 9001}, {5301, 3, 5301}});
    // Cell 3 is shut in by the 1 above and the 3 beside it, so no path joins the 5301s. The answer
    // depends on partners left, not on paths.
    EXPECT_FALSE(state.OnlyUnpairableLeft()) << "the numbered pair can go";
    state.Remove(3, 5);
    EXPECT_TRUE(state.OnlyUnpairableLeft());
    EXPECT_EQ(state.ClearAll(), (std::vector<int>{0, 1, 4}));
    // The stone at 2 is still there and does not keep the board from counting as cleared.
    EXPECT_TRUE(state.Cleared());
    EXPECT_TRUE(state.shufflable().empty());
    EXPECT_EQ(state.grid().values(), (std::vector<std::int32_t>{0, 0, 9001, 0, 0, 0}));
}

TEST(RulesBoardStateTest, AStuckBoardForcesItsFirstTouchableCellAndPartner) {
    // Stones part the 7s, and the 5301s stand corner to corner.
    BoardState state = StateOf({{5301, 7, 9001, 7}, {9001, 5301, 9001, 9001}});
    state.QuickCount();
    EXPECT_TRUE(state.IsStuck());
    // The hint needs no path: cell 0 has the turn and comes first, and 5 holds its partner.
    EXPECT_EQ(state.ForcedHint(), (CellPair{0, 5}));
    EXPECT_FALSE(state.ClearsWithoutRedeal());
}

TEST(RulesBoardStateTest, TouchesSelectMoveConnectAndTakeTheHint) {
    using Kind = BoardState::Touched::Kind;
    // Index:  0     1     2     3
    //         4     5     6     7
    BoardState state = StateOf({{1, 2, 1, 1005}, {2, 9001, 5, 0}});
    state.MarkQuestions();
    // The cells are what the touch reports, the selection what the state holds afterwards. They
    // differ on a move: touching 1 after 0 reports both but keeps only 1.
    struct Step {
        int cell;
        Kind kind;
        CellPair cells;
        CellPair selection;
    };
    const Step steps[] = {
        {0, Kind::Selected, {0, Grid::kNone}, {0, Grid::kNone}},
        {1, Kind::Moved, {0, 1}, {1, Grid::kNone}},
        {1, Kind::Moved, {1, 1}, {1, Grid::kNone}},  // the selected cell again starts anew
        {4, Kind::Connect, {1, 4}, {1, 4}},
    };
    // The steps share one state, so each starts from the selection the one before it left. The
    // last is a Connect although cell 1 is shut in on all sides: equal pictures are enough, and
    // the path is not judged here.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.cell);
        const BoardState::Touched touched = state.Touch(step.cell);
        EXPECT_EQ(touched.kind, step.kind);
        EXPECT_EQ(touched.cells, step.cells);
        ASSERT_TRUE(state.selection());
        EXPECT_EQ(*state.selection(), step.selection);
    }

    // A question cell pairs by the picture it hides.
    state.Select(6);
    EXPECT_EQ(state.Touch(3).kind, Kind::Connect);

    state.DropSelection();
    state.Select(4);
    state.SetHint({0, 2});
    // Cell 4 holds a 2 and cell 2 a 1, so by the selection alone this touch would be a move. The
    // hint has to come first.
    const BoardState::Touched hinted = state.Touch(2);
    EXPECT_EQ(hinted.kind, Kind::Hint);
    EXPECT_EQ(hinted.cells, (CellPair{0, 2}));
    EXPECT_EQ(*state.selection(), (CellPair{4, Grid::kNone})) << "the hint leaves it to the match";

    // The selected cell 4 is not part of this match, yet the selection has to go along with the
    // hint.
    state.Match(0, 2);
    EXPECT_FALSE(state.selection());
    EXPECT_FALSE(state.hint());
}

}  // namespace
}  // namespace velmora::testing
