#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/TouchFixture.h"

namespace velmora::testing {
namespace {

// What the player sees of a cell, and the value and turn behind it. A removed cell is only its
// blank value and its hidden picture: its burst plays on its own clock.
struct CellView {
    int value = 0;
    bool shown = false;
    bool active = true;
    bool front = true;
    bool pictureShown = false;
    std::string picture;
    std::string tile;
    Color32 tileTint;
    Color32 pictureTint;
    bool framed = false;
    bool hinted = false;

    friend bool operator==(const CellView&, const CellView&) = default;
};

void PrintTo(const CellView& view, std::ostream* out) {
    const auto tint = [](Color32 c) {
        return std::to_string(c.r) + "." + std::to_string(c.g) + "." + std::to_string(c.b);
    };
    *out << "{" << view.value << (view.shown ? " shown" : " hidden")
         << (view.active ? "" : " waiting") << (view.front ? "" : " face down")
         << (view.pictureShown ? " " : " no picture ") << view.picture << " on " << view.tile << " "
         << tint(view.tileTint) << "/" << tint(view.pictureTint) << (view.framed ? " framed" : "")
         << (view.hinted ? " hinted" : "") << "}";
}

// Three pictures, a question pair, two numbers and stones, on an open board:
//   3 3 n1 n1 ?5 ?5
//   1 n2 S S  n2 1
//   2 7 7 7  7  2
const std::vector<std::vector<int>> kBoard = {
    {3, 3, 5301, 5301, 1005, 1005},
    {1, 5302, 9001, 9001, 5302, 1},
    {2, 7, 7, 7, 7, 2},
};

class BoardUndoTest : public TouchFixture {
  protected:
    void SetUp() override {
        SetUpScreen(kDesignScreen);
        BuildValues(kBoard, kOpen);
        board->UpdateNumberBlocks();
        board->UpdateRemovableBlocks();
        board->keepsUndo = true;
    }

    std::vector<CellView> View() const {
        std::vector<CellView> views;
        for (int r = 0; r < board->SIZE_Y; ++r) {
            for (int c = 0; c < board->SIZE_X; ++c) {
                const Block* cell = At(c, r);
                CellView view;
                view.value = cell->shapeNum;
                view.shown = cell->imageRoot->activeSelf();
                if (cell->shapeNum != BLANK) {
                    view.active = cell->isActive;
                    view.front = cell->IsFront();
                    view.pictureShown = cell->shape->node()->activeSelf();
                    view.picture = SpriteName(cell->shape);
                    view.tile = SpriteName(cell->background);
                    view.tileTint = cell->background->color.ToBytes();
                    view.pictureTint = cell->shape->color.ToBytes();
                    view.framed = cell->selectEffect->activeSelf();
                    view.hinted = cell->hintEffect->activeSelf();
                }
                views.push_back(view);
            }
        }
        return views;
    }

    // The grid positions of the cells still to clear, in the board's list order.
    std::vector<std::pair<int, int>> ListOf(const BoardCellList& list) const {
        std::vector<std::pair<int, int>> cells;
        for (const Block* cell : list) {
            cells.emplace_back(cell->indexX, cell->indexY);
        }
        return cells;
    }

    struct State {
        std::vector<CellView> view;
        std::vector<std::pair<int, int>> clearPossible;
        std::vector<std::pair<int, int>> shufflePossible;
        std::vector<std::vector<int>> pairs;
        std::size_t numberPairs = 0;
        int turn = 0;
    };
    State Now() const {
        const rules::NumberTurns::Pair* turn = board->state().numbers().Turn();
        return {View(),
                ListOf(board->clearPossibleBlocks),
                ListOf(board->shufflePossibleBlocks),
                PairPositions(),
                board->state().numbers().size(),
                turn ? turn->number : 0};
    }
    void ExpectState(const State& expected) const {
        const State now = Now();
        ASSERT_EQ(now.view.size(), expected.view.size());
        for (std::size_t i = 0; i < now.view.size(); ++i) {
            EXPECT_EQ(now.view[i], expected.view[i])
                << "the cell at [" << i % static_cast<std::size_t>(board->SIZE_X) << ","
                << i / static_cast<std::size_t>(board->SIZE_X) << "]";
        }
        EXPECT_EQ(now.clearPossible, expected.clearPossible);
        EXPECT_EQ(now.shufflePossible, expected.shufflePossible);
        EXPECT_EQ(now.pairs, expected.pairs);
        EXPECT_EQ(now.numberPairs, expected.numberPairs);
        EXPECT_EQ(now.turn, expected.turn);
    }

    // Taps the two cells (open-board grid positions: the stage's cell plus one) and lets the
    // line run out.
    void Match(std::pair<int, int> a, std::pair<int, int> b) {
        const std::size_t before = board->clearPossibleBlocks.size();
        Tap(a.first, a.second);
        Tap(b.first, b.second);
        ASSERT_EQ(board->clearPossibleBlocks.size(), before - 2)
            << "[" << a.first << "," << a.second << "] and [" << b.first << "," << b.second << "]";
        for (int frame = 0; frame < 300 && !Lines().empty(); ++frame) {
            Frames(1);
        }
        Frames(30);
    }
};

// In the order a player could take them: neighbours, the first number, the question pair (its
// picture shown while selected), the second number across the emptied top row, then two ends.
const std::pair<std::pair<int, int>, std::pair<int, int>> kMatches[] = {
    {{1, 1}, {2, 1}}, {{3, 1}, {4, 1}}, {{5, 1}, {6, 1}}, {{2, 2}, {5, 2}}, {{1, 2}, {6, 2}},
};

TEST_F(BoardUndoTest, EachUndoPutsBackTheBoardAsItWasBeforeItsMatchAsFarAsTheDeal) {
    std::vector<State> before;
    for (const auto& [a, b] : kMatches) {
        before.push_back(Now());
        Match(a, b);
    }
    EXPECT_EQ(board->UndoSteps(), std::size(kMatches));
    ASSERT_EQ(board->state().numbers().size(), 0u) << "both numbers taken";
    const State played = Now();

    BoardEventCount<board_event::Undo> undone(*board);
    for (std::size_t step = before.size(); step-- > 0;) {
        SCOPED_TRACE("back before match " + std::to_string(step + 1));
        ASSERT_TRUE(board->Undo());
        ExpectState(before[step]);
    }
    EXPECT_EQ(undone.Drained(), static_cast<int>(std::size(kMatches)));
    EXPECT_FALSE(board->Undo()) << "nothing before the deal";
    ExpectState(before.front());

    // The lists put back are the ones play goes on with: the same matches work again.
    for (const auto& [a, b] : kMatches) {
        Match(a, b);
    }
    ExpectState(played);
}

TEST_F(BoardUndoTest, AnUndoWhileTheLineStillRunsKeepsThePairShown) {
    Match({1, 1}, {2, 1});
    Match({3, 1}, {4, 1});
    Match({5, 1}, {6, 1});
    const State before = Now();
    Tap(2, 2);
    Tap(5, 2);
    ASSERT_FALSE(Lines().empty()) << "a line long enough to draw";
    ASSERT_TRUE(board->Undo());
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
    }
    EXPECT_TRUE(Lines().empty());
    ExpectState(before);
    EXPECT_FALSE(Hidden(At(2, 2)));
    EXPECT_FALSE(Hidden(At(5, 2)));
}

// A selection and a hint belong to the board the player saw; after an undo neither is left.
TEST_F(BoardUndoTest, UndoDropsTheSelectionAndTheHint) {
    const State dealt = Now();
    Match({1, 1}, {2, 1});
    Tap(1, 3);
    ASSERT_TRUE(Framed(At(1, 3)));
    board->Hint();
    ASSERT_TRUE(board->hintPairBlock);
    ASSERT_TRUE(board->Undo());
    EXPECT_FALSE(board->hintPairBlock);
    EXPECT_FALSE(board->touchedPairBlock);
    ExpectState(dealt);
}

TEST_F(BoardUndoTest, NothingIsKeptOrTakenBackWhenOffBusyOrAfterANewSetUp) {
    board->keepsUndo = false;
    Match({1, 1}, {2, 1});
    EXPECT_EQ(board->UndoSteps(), 0u) << "the classic game keeps nothing";
    EXPECT_FALSE(board->Undo());

    board->keepsUndo = true;
    const State beforeMatch = Now();
    Match({3, 1}, {4, 1});
    ASSERT_TRUE(board->PlayerShuffle());
    EXPECT_FALSE(board->Undo()) << "the shuffle holds the board";
    EXPECT_EQ(board->UndoSteps(), 1u);
    for (int frame = 0; frame < 600 && !board->AvailableTouch(); ++frame) {
        Frames(1);
    }
    ASSERT_TRUE(board->AvailableTouch());
    // Back before the match is back before the shuffle that came after it.
    ASSERT_TRUE(board->Undo());
    ExpectState(beforeMatch);

    Match({3, 1}, {4, 1});
    board->Reset(board->stage.X, board->stage.Y);
    EXPECT_EQ(board->UndoSteps(), 0u) << "a new deal starts a new history";
}

}  // namespace
}  // namespace velmora::testing
