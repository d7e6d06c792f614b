/*
 * Checks the rules that change a board during play: the order of numbered cells, permutation, the
 * shuffle and flip animations, level control, and what CheckStageClear does when no pair is left.
 * The tests step frame by frame, because isAvailableTouch is the shared busy flag and the exact
 * frame at which it comes back is part of the rule. CheckStageClear acts on the last count, so
 * boards that still hold cells are counted before it is called. It then ends the stage, leaves the
 * board alone, or runs level control followed by a shuffle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "board/BoardFixture.h"

namespace velmora::testing {
namespace {

class BoardRulesTest : public BoardFixture {
  protected:
    // Sorted, so two results are equal when the same pictures are present in the same numbers,
    // wherever they lie.
    std::vector<int> SortedPictures() const {
        std::vector<int> values;
        for (const Ref<Block>& cell : board->shufflePossibleBlocks) {
            values.push_back(cell->shapeNum);
        }
        std::sort(values.begin(), values.end());
        return values;
    }
    // A cell counts once however many tweens run on its own node; the tween of a hint effect sits
    // on another node and is not seen here.
    int TurningCells() const {
        int turning = 0;
        for (const Ref<Block>& cell : board->clearPossibleBlocks) {
            turning += TweenService::Current().CountFor(cell->node()) > 0 ? 1 : 0;
        }
        return turning;
    }
};

TEST_F(BoardRulesTest, NumbersArePlayedInIncreasingOrderWithGaps) {
    // 5302 is left out on purpose: the turn must pass from 5301 straight to 5303.
    BuildValues({{5304, 5301, 5303, 9001, 5304, 5301, 5303}});
    board->UpdateNumberBlocks();
    auto activeValues = [this] {
        std::vector<int> active;
        for (int c = 0; c < board->SIZE_X; ++c) {
            if (Board::IsActiveNumberBlock(At(c, 0))) {
                active.push_back(At(c, 0)->shapeNum);
            }
        }
        return active;
    };
    EXPECT_EQ(activeValues(), (std::vector<int>{5301, 5301}));
    EXPECT_EQ(At(1, 0)->background->color.ToBytes(), (Color32{255, 142, 164, 255}));
    // A waiting number is dimmed in both background and picture, while the active one gets the
    // pink background.
    EXPECT_EQ(At(0, 0)->background->color.ToBytes(), (Color32{190, 148, 186, 255}));
    EXPECT_EQ(At(0, 0)->shape->color.ToBytes(), (Color32{220, 185, 228, 255}));

    // Removing a pair takes two steps: the cells leave the board's lists, then each is emptied.
    // The next number becomes active only with the UpdateNumberBlocks call that follows.
    board->RemoveBlockInBlockLists(At(1, 0), At(5, 0));
    At(1, 0)->Clear();
    At(5, 0)->Clear();
    board->UpdateNumberBlocks();
    EXPECT_EQ(activeValues(), (std::vector<int>{5303, 5303}));
    EXPECT_EQ(At(2, 0)->background->color.ToBytes(), (Color32{255, 142, 164, 255}));
}

TEST_F(BoardRulesTest, PermutationKeepsThePicturesAndLeavesOtherCellsAlone) {
    BuildValues({{1, 2, 3, 4, 5301}, {1005, 2, 3, 4, 5301}, {9001, 1, 5, 0, 9002}});
    const std::vector<int> before = SortedPictures();
    // Pressed before the permutation so that the white background at the end shows the release.
    At(1, 0)->Press(true);
    board->PermuteShufflePossibleBlocks();
    EXPECT_EQ(SortedPictures(), before);
    EXPECT_EQ(At(4, 0)->shapeNum, 5301);
    EXPECT_EQ(At(0, 2)->shapeNum, 9001);
    EXPECT_EQ(At(3, 2)->shapeNum, 0);
    EXPECT_EQ(At(1, 0)->background->color.ToBytes(), (Color32{255, 255, 255, 255}))
        << "a pressed cell is released";
}

TEST_F(BoardRulesTest, ShuffleTurnsOneCellPerFrameAndFreesTheBoardOneSecondLater) {
    BuildValues({{1, 1, 5301, 2, 2}, {9001, 5301, 0, 0, 0}});
    int ended = 0;
    board->Shuffle([&ended] { ++ended; });
    EXPECT_FALSE(board->isAvailableTouch);
    EXPECT_EQ(PlaysOf("item_shuffle_use"), 1);
    // Adds 100 rather than 1, so a callback wrongly kept from the refused call would show in the
    // final count of ended.
    board->Shuffle([&ended] { ended += 100; });
    EXPECT_EQ(PlaysOf("item_shuffle_use"), 1) << "refused while busy";

    std::vector<int> turning;
    for (int frame = 0; frame < 4; ++frame) {
        // Sampled before the frame is run: the first cell already turns when Shuffle returns, so
        // the four samples read 1, 2, 3, 4.
        turning.push_back(TurningCells());
        Frames(1);
    }
    EXPECT_EQ(turning, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(TweenService::Current().CountFor(At(2, 0)->node()), 0) << "numbers do not turn";
    EXPECT_EQ(TweenService::Current().CountFor(At(0, 1)->node()), 0) << "obstacles do not turn";

    // Four cells, then one second: the board is free again 4 + 60 frames after the start.
    Frames(59);
    EXPECT_FALSE(board->isAvailableTouch);
    EXPECT_EQ(ended, 0);
    Frames(1);
    EXPECT_TRUE(board->isAvailableTouch);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(TurningCells(), 0);
}

TEST_F(BoardRulesTest, ShuffleWithoutShufflableCellsWaitsOneSecond) {
    // Numbers and obstacles do not take part, so no frames go to turning cells and only the 60
    // frames of rest remain.
    BuildValues({{5301, 9001, 5301}});
    board->Shuffle(nullptr);
    Frames(59);
    EXPECT_FALSE(board->isAvailableTouch);
    Frames(1);
    EXPECT_TRUE(board->isAvailableTouch);
}

TEST_F(BoardRulesTest, ControlLevelTakesFourFrames) {
    BuildValues({{1, 1, 2, 2}}, kClosed, 2);
    int counted = 0;
    int ended = 0;
    board->onUpdateRemovableBlocks = [&counted](std::int32_t) { ++counted; };
    // Starting the sequence runs its first frame's work at once, so the three single frames below
    // are its second, third and fourth.
    board->StartSequence(board->ControlLevel([&ended] { ++ended; }));
    EXPECT_EQ(counted, 0);
    Frames(1);
    EXPECT_EQ(counted, 1) << "the full count runs in the second frame";
    Frames(1);
    EXPECT_EQ(ended, 0);
    Frames(1);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(board->isAvailableTouch);
}

// One closed row before and after AdjustLevel; difficulty is the number of removable pairs to aim
// for.
struct AdjustCase {
    const char* what;
    std::vector<int> row;
    int difficulty;
    std::vector<int> after;
};

TEST_F(BoardRulesTest, LevelAdjustmentMovesPicturesTowardTheDifficulty) {
    // In the raise case 1 2 1 2 has no pair, and exchanging the middle two gives 1 1 2 2, which
    // has two although one was asked for. In the lower case 1 2 2 1 has one pair, and exchanging
    // the last two gives 1 2 1 2 with none. 1 1 2 2 with difficulty 0 stays as it is, because all
    // four cells belong to removable pairs.
    const AdjustCase cases[] = {
        {"difficulty already met", {1, 1, 2, 2}, 2, {1, 1, 2, 2}},
        {"raise: B's picture goes to a reached cell", {1, 2, 1, 2}, 1, {1, 1, 2, 2}},
        {"lower: the picture moves out of reach", {1, 2, 2, 1}, 0, {1, 2, 1, 2}},
        {"cells of removable pairs are never A", {1, 1, 2, 2}, 0, {1, 1, 2, 2}},
        {"no same-picture cell, no exchange", {1, 2, 3, 4}, 2, {1, 2, 3, 4}},
        {"numbered cells are never exchanged", {5301, 1, 5301, 1}, 3, {5301, 1, 5301, 1}},
    };
    for (const AdjustCase& c : cases) {
        SCOPED_TRACE(c.what);
        BuildValues({c.row}, kClosed, c.difficulty);
        // The full count fills the pair list and the reach lists of the newly built board before
        // its level is adjusted.
        board->AllFindBlocks();
        board->AdjustLevel();
        EXPECT_EQ(Values(0), c.after);
    }
}

TEST_F(BoardRulesTest, LevelAdjustmentKeepsWithinItsBudgetOnRandomBoards) {
    // A fixed seed gives the same 200 boards on each run, so a round number in a failure can be
    // repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::vector<int>> rows(6, std::vector<int>(6));
        for (auto& row : rows) {
            for (int& value : row) {
                // About one cell in four is left empty, which gives paths through the board.
                value = random() % 4 == 0 ? 0 : 1;
            }
        }
        const int difficulty = static_cast<int>(random() % 12);
        Build(rows, round % 2 ? kOpen : kClosed, difficulty);
        board->AllFindBlocks();
        const int before = static_cast<int>(board->removablePairBlocks.size());
        // Counted in exchanges. With difficulty 5 and 2 pairs before, the budget is 4 exchanges,
        // and as each touches two cells at most 8 values may differ. A board that already has its
        // number of pairs must not change.
        const int budget = std::abs(difficulty - before) + 1;
        std::vector<int> oldValues;
        for (const Ref<Block>& cell : board->shufflePossibleBlocks) {
            oldValues.push_back(cell->shapeNum);
        }
        const std::vector<int> pictures = SortedPictures();
        board->AdjustLevel();
        int changed = 0;
        for (std::size_t i = 0; i < oldValues.size(); ++i) {
            // Compared by index, which relies on AdjustLevel moving values between cells while the
            // list keeps its order.
            changed += board->shufflePossibleBlocks[i]->shapeNum != oldValues[i] ? 1 : 0;
        }
        EXPECT_LE(changed, 2 * (before == difficulty ? 0 : budget)) << "round " << round;
        EXPECT_EQ(SortedPictures(), pictures);
        // The round's cells are destroyed and given a frame to go, so that the boards do not pile
        // up on the one floor.
        for (std::size_t i = 0; i < board->floor->ChildCount(); ++i) {
            board->floor->Child(i)->Destroy();
        }
        Frames(1);
    }
}

TEST_F(BoardRulesTest, LastPairRemovedClearsTheStageAtOnce) {
    BuildValues({{1, 1}});
    BoardEventCount<board_event::Cleared> cleared(*board);
    // Only the lists are emptied here, and the cells keep their values: empty lists are enough for
    // CheckStageClear to end the stage, with no frame run in between.
    board->RemoveBlockInBlockLists(At(0, 0), At(1, 0));
    board->CheckStageClear();
    EXPECT_EQ(cleared.Drained(), 1);
}

TEST_F(BoardRulesTest, ARemovablePairLeftChangesNothing) {
    // The stones part the 2s for good, but the pair of 1s can still be taken, so the board is not
    // stuck.
    BuildValues({{1, 1, 9001, 2, 9001, 2}});
    board->UpdateRemovableBlocks();
    board->CheckStageClear();
    // Longer than the three frames after which a stuck board would show its hint and start its
    // shuffle.
    Frames(5);
    EXPECT_TRUE(board->isAvailableTouch);
    EXPECT_FALSE(board->hintPairBlock);
    EXPECT_EQ(PlaysOf("item_shuffle_use"), 0);
}

// Only a damaged map leaves pictures on one cell each; no deal can pair them, so they go and the
// stage ends rather than stand still for ever.
TEST_F(BoardRulesTest, CellsThatCanNeverPairAreClearedAndTheStageEnds) {
    struct Case {
        const char* what;
        std::vector<int> row;
    };
    const Case cases[] = {
        {"one cell", {1, 9001, 0}},
        {"two different pictures", {1, 9001, 2}},
        {"a question cell and another picture", {1003, 9001, 4}},
        {"two lone numbers", {5301, 9001, 5302}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildValues({c.row});
        board->UpdateNumberBlocks();
        board->UpdateRemovableBlocks();
        // Capturing starts after the board is built and counted, so the one warning expected comes
        // from CheckStageClear.
        LogCapture log;
        BoardEventCount<board_event::Cleared> cleared(*board);
        board->CheckStageClear();
        EXPECT_EQ(cleared.Drained(), 1);
        EXPECT_TRUE(board->clearPossibleBlocks.empty());
        EXPECT_EQ(log.Lines(LogType::Warning).size(), 1u);
        EXPECT_EQ(At(0, 0)->shapeNum, 0);
        EXPECT_FALSE(At(0, 0)->imageRoot->activeSelf()) << "it goes the way a removed cell goes";
        // Clearing takes pictures and numbers only; the obstacle stays, and the stage ends with it
        // on the board.
        EXPECT_EQ(At(1, 0)->shapeNum, 9001);
        EXPECT_TRUE(board->isAvailableTouch);
    }
}

TEST_F(BoardRulesTest, StuckBoardGetsAForcedHintAndAShuffle) {
    BuildValues({{4, 9001, 4}});
    board->UpdateRemovableBlocks();
    board->CheckStageClear();
    EXPECT_FALSE(board->isAvailableTouch) << "no touch between the new values and the new faces";
    // Level control comes first and ends in the third frame, so the hint and the shuffle must not
    // show before then.
    Frames(2);
    EXPECT_FALSE(board->hintPairBlock);
    Frames(1);
    ASSERT_TRUE(board->hintPairBlock);
    // Both pictures are 4, so dealing them anew changes nothing, and the stone still parts them:
    // the hint has to be forced on the same two cells.
    EXPECT_EQ(board->hintPairBlock->aBlock.get(), At(0, 0));
    EXPECT_EQ(board->hintPairBlock->bBlock.get(), At(2, 0));
    EXPECT_EQ(PlaysOf("item_hint_use"), 1);
    EXPECT_EQ(PlaysOf("item_shuffle_use"), 1);
    EXPECT_FALSE(board->isAvailableTouch);
}

// The game says why the board turns over by itself; nothing is said while a pair is left.
TEST_F(BoardRulesTest, AStuckBoardIsAnnouncedOnceBeforeItIsDealtAnew) {
    struct Case {
        std::vector<std::vector<int>> rows;
        int announced;
    };
    // A board with obstacles alone has no pair either, but with nothing left to clear it is not
    // stuck.
    const Case cases[] = {{{{4, 9001, 4}}, 1}, {{{4, 4, 9001}}, 0}, {{{9001}}, 0}};
    for (const Case& c : cases) {
        BoardEventCount<board_event::Stuck> announced(*board);
        BuildValues(c.rows);
        board->UpdateRemovableBlocks();
        board->CheckStageClear();
        Frames(3);
        EXPECT_EQ(announced.Drained(), c.announced) << c.rows[0][0] << " " << c.rows[0][1];
    }
}

TEST_F(BoardRulesTest, StuckBoardThatLevelControlUnsticksOnlyShuffles) {
    // Whatever the deal, a pair results: 1 1 2 2 and 1 2 2 1 have one already, and 1 2 1 2 is
    // raised to 1 1 2 2 by level control.
    BuildValues({{1, 2, 1, 2}}, kClosed, 1);
    board->UpdateRemovableBlocks();
    ASSERT_TRUE(board->removablePairBlocks.empty());
    board->CheckStageClear();
    Frames(3);
    EXPECT_FALSE(board->removablePairBlocks.empty());
    EXPECT_FALSE(board->hintPairBlock);
    EXPECT_EQ(PlaysOf("item_shuffle_use"), 1);
}

TEST_F(BoardRulesTest, ForcedHintOfALoneCell) {
    // The 1s could be paired by picture, so the board is not cleared as one that can never pair.
    // The first cell is a number without a partner, which leaves the hint with one cell and an
    // empty bBlock.
    BuildValues({{5301, 9001, 1, 9001, 1}});
    board->UpdateRemovableBlocks();
    board->CheckStageClear();
    Frames(3);
    ASSERT_TRUE(board->hintPairBlock);
    EXPECT_EQ(board->hintPairBlock->aBlock.get(), At(0, 0));
    EXPECT_FALSE(board->hintPairBlock->bBlock);
    EXPECT_FALSE(board->isAvailableTouch) << "the shuffle still runs";
}

TEST_F(BoardRulesTest, FlipsAllCellsAndHoldTheBoardBusyHalfASecond) {
    BuildValues({{1, 1, 9001, 5301, 5301}});
    // With false the pictures are hidden at once: no frame passes, no sound plays and the board
    // stays free.
    board->SetFlipBackBlocks(false);
    EXPECT_TRUE(board->isAvailableTouch);
    EXPECT_FALSE(At(0, 0)->shape->node()->activeSelf());
    EXPECT_FALSE(At(3, 0)->shape->node()->activeSelf());
    EXPECT_EQ(SpriteName(At(2, 0)->background), "ingame_block_disable01") << "obstacles stay";
    EXPECT_EQ(PlaysOf("item_shuffle_use"), 0);

    // Changed while face down, so the picture that appears halfway through the turn must be read
    // from the new value.
    At(0, 0)->shapeNum = 7;
    int ended = 0;
    board->SetFlipFrontBlocks(true, [&ended] { ++ended; });
    EXPECT_EQ(PlaysOf("item_shuffle_use"), 1);
    EXPECT_FALSE(board->isAvailableTouch);
    // Refused because the face-up turn holds the board; the last expectation would find the
    // picture hidden had it been carried out.
    board->SetFlipBackBlocks(false);
    Frames(1);
    // The two 1s and the two numbers turn together, unlike in a shuffle, where numbers stay and
    // cells start one by one.
    EXPECT_EQ(TurningCells(), 4) << "every cell turns in the same frame";
    Frames(9);
    EXPECT_EQ(SpriteName(At(0, 0)->shape), "block_icon_07");
    Frames(20);  // 0.5 s after the turns started in the first frame
    EXPECT_FALSE(board->isAvailableTouch);
    Frames(1);
    EXPECT_TRUE(board->isAvailableTouch);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(At(0, 0)->shape->node()->activeSelf()) << "the refused back turn did nothing";
}

TEST_F(BoardRulesTest, FlipRefusedWhileAShuffleRuns) {
    BuildValues({{1, 1}});
    board->Shuffle(nullptr);
    int ended = 0;
    board->SetFlipFrontBlocks(true, [&ended] { ++ended; });
    board->SetFlipBackBlocks(true);
    // Two cells and a second of rest take 62 frames, so two seconds would also reveal a flip that
    // was put off instead of refused.
    Seconds(2);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(PlaysOf("item_shuffle_use"), 1);
    EXPECT_TRUE(board->isAvailableTouch);
}

}  // namespace
}  // namespace velmora::testing
