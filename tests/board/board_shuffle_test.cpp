#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "board/TouchFixture.h"

namespace velmora::testing {
namespace {

// Two pairs side by side over an open top row, so that every cell can be reached and a shuffle
// has pictures to move.
const std::vector<std::vector<int>> kTwoPairs = {{1, 1, 2, 2}};
constexpr Walls kOpenTop{false, true, true, true};

class BoardShuffleTest : public TouchFixture {
  protected:
    void SetUp() override { SetUpScreen(kDesignScreen); }

    std::vector<int> AllValues() const {
        std::vector<int> values;
        for (int r = 0; r < board->SIZE_Y; ++r) {
            for (int value : Values(r)) {
                values.push_back(value);
            }
        }
        return values;
    }
    bool AllFacesShowTheirValues() const {
        for (const Ref<Block>& cell : board->clearPossibleBlocks) {
            if (!FaceShowsValue(cell.get())) {
                return false;
            }
        }
        return true;
    }
};

struct Permuter {
    const char* what;
    std::function<void(Board&)> start;
};

const Permuter kPermuters[] = {
    {"level control, then the animation",
     [](Board& b) {
         Ref<Board> board(&b);
         b.StartSequence(b.ControlLevel([board] { board->Shuffle(nullptr); }));
     }},
    {"the player's shuffle", [](Board& b) { b.PlayerShuffle(); }},
};

// The hint pair and the selection name cells that now carry other pictures: kept, one touch on
// the old hint cell would take two different pictures away, and a tap on anything would pair it
// with a cell that no longer shows a frame.
TEST_F(BoardShuffleTest, EveryPermutationDropsTheHintPairAndTheSelection) {
    for (const Permuter& permuter : kPermuters) {
        SCOPED_TRACE(permuter.what);
        BuildValues(kTwoPairs, kOpenTop);
        board->UpdateRemovableBlocks();
        board->Hint();
        ASSERT_TRUE(board->hintPairBlock);
        Block* hinted = board->hintPairBlock->aBlock.get();
        Block* other = board->hintPairBlock->bBlock.get();
        // The selection is the first cell of the other pair.
        Block* selected = hinted == At(0, 1) || hinted == At(1, 1) ? At(2, 1) : At(0, 1);
        Tap(selected->indexX, selected->indexY);
        ASSERT_TRUE(board->touchedPairBlock);
        ASSERT_TRUE(Framed(selected));

        permuter.start(*board);
        EXPECT_FALSE(board->hintPairBlock);
        EXPECT_FALSE(hinted->hintEffect->activeSelf());
        EXPECT_FALSE(other->hintEffect->activeSelf());
        EXPECT_FALSE(board->touchedPairBlock);
        EXPECT_FALSE(Framed(selected));
        EXPECT_FALSE(selected->IsTouchDown());

        Seconds(2);
        ASSERT_TRUE(board->isAvailableTouch);
        Tap(hinted->indexX, hinted->indexY);
        EXPECT_EQ(board->clearPossibleBlocks.size(), 4u) << "one tap removes nothing";
        EXPECT_TRUE(AllFacesShowTheirValues());
        for (std::size_t i = 0; i < board->floor->ChildCount(); ++i) {
            board->floor->Child(i)->Destroy();
        }
        Frames(1);
    }
}

struct BusyBoard {
    const char* what;
    std::function<void(Board&)> hold;
};

TEST_F(BoardShuffleTest, ThePlayersShuffleIsRefusedAsAWholeWhileTheBoardIsBusy) {
    const BusyBoard cases[] = {
        {"a shuffle", [](Board& b) { b.PlayerShuffle(); }},
        {"the stuck board's deal", [](Board& b) { b.CheckStageClear(); }},
        {"a face-up turn", [](Board& b) { b.SetFlipFrontBlocks(true, nullptr); }},
        {"a set-up", [](Board& b) { b.Create(b.stage); }},
    };
    for (const BusyBoard& c : cases) {
        SCOPED_TRACE(c.what);
        // Walled in: stuck, so the stuck board's deal has something to do.
        BuildValues({{1, 9001, 1}, {2, 9001, 2}});
        c.hold(*board);
        Frames(4);
        ASSERT_FALSE(board->isAvailableTouch);
        const std::vector<int> values = AllValues();
        const int shuffles = PlaysOf("item_shuffle_use");
        EXPECT_FALSE(board->PlayerShuffle());
        EXPECT_EQ(AllValues(), values) << "no picture moved";
        Frames(4);
        EXPECT_EQ(PlaysOf("item_shuffle_use"), shuffles) << "no second animation";
        Seconds(3);
        EXPECT_TRUE(board->isAvailableTouch) << "nothing holds the board afterwards";
        EXPECT_TRUE(AllFacesShowTheirValues());
    }
}

TEST_F(BoardShuffleTest, ThePlayersShuffleHoldsTheBoardFromTheFirstExchangeToTheLastTurn) {
    BuildValues(kTwoPairs, kOpenTop);
    ASSERT_TRUE(board->PlayerShuffle());
    EXPECT_FALSE(board->isAvailableTouch) << "no touch while faces show the old pictures";
    EXPECT_EQ(PlaysOf("item_shuffle_use"), 0);
    Frames(3);
    EXPECT_EQ(PlaysOf("item_shuffle_use"), 1) << "the animation follows level control";
    // Four cells turn one per frame, then the board rests one second.
    Frames(60);
    EXPECT_FALSE(board->isAvailableTouch);
    Frames(5);
    EXPECT_TRUE(board->isAvailableTouch);
    EXPECT_TRUE(AllFacesShowTheirValues());
}

// Stopping the board stops its sequences; the busy flag must not stay behind with them.
TEST_F(BoardShuffleTest, ABoardStoppedDuringAShuffleIsFreeWhenItComesBack) {
    BuildValues(kTwoPairs, kOpenTop);
    ASSERT_TRUE(board->PlayerShuffle());
    board->node()->SetActive(false);
    Seconds(2);
    board->node()->SetActive(true);
    EXPECT_TRUE(board->isAvailableTouch);
    EXPECT_TRUE(board->PlayerShuffle());
}

// A board dealt to clear stays so through the player's shuffles: in a closed row, 1 2 1 2 could
// never be cleared, and some shuffles of the plain game leave it so.
TEST_F(BoardShuffleTest, AShuffleOfABoardDealtToClearLeavesOneThatClears) {
    int stuckWithout = 0;
    for (const bool fair : {false, true}) {
        SCOPED_TRACE(fair ? "dealt to clear" : "plain");
        BuildValues({{1, 1, 2, 2}}, kClosed);
        board->UpdateRemovableBlocks();
        board->dealUntilClearable = fair;
        for (int shuffle = 0; shuffle < 12; ++shuffle) {
            ASSERT_TRUE(board->PlayerShuffle());
            for (int frame = 0; frame < 600 && !board->AvailableTouch(); ++frame) {
                Frames(1);
            }
            ASSERT_TRUE(board->AvailableTouch());
            if (fair) {
                EXPECT_TRUE(board->ClearsWithoutRedeal()) << "after shuffle " << shuffle + 1;
            } else {
                stuckWithout += board->ClearsWithoutRedeal() ? 0 : 1;
            }
        }
    }
    EXPECT_GT(stuckWithout, 0) << "the plain game's shuffles leave it stuck at times";
}

}  // namespace
}  // namespace velmora::testing
