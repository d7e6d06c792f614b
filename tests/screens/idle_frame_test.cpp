#include <gtest/gtest.h>

#include "app/MainManager.h"
#include "board/Board.h"
#include "cells/Block.h"
#include "intro/IntroManager.h"
#include "platform/ui/UI.h"
#include "play/GameManager.h"
#include "screens/GameScene.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

// The whole game scene with the shipped stages. A frame in which nothing new happens (the intro's
// ring pulsing, a stage on the board with its clock running) must not allocate: on a phone every
// allocation in the frame loop is a stutter waiting to happen.
class IdleFrameTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        BuildGameScene(*engine);
    }

    long long AllocationsOver(int frames) {
        long long before = AllocationCount();
        Frames(frames);
        return AllocationCount() - before;
    }

    IntroManager* Intro() const {
        return MainManager::instance()->introPanel->GetComponentInChildren<IntroManager>();
    }

    // From the intro to the first stage, past the flip and the first count, into the steady state
    // of a stage being looked at.
    void StartStage() {
        Seconds(IntroManager::kStartButtonDelay + IntroManager::kStartButtonFadeIn + 1);
        Intro()->startButton->GetComponentInChildren<Button>()->Click();
        for (int frame = 0;
             frame < 600 && (!GameManager::instance() ||
                             GameManager::instance()->currentBoardStatus != BoardStatus::Playing);
             ++frame) {
            Frames(1);
        }
        ASSERT_TRUE(GameManager::instance());
        ASSERT_EQ(GameManager::instance()->currentBoardStatus, BoardStatus::Playing);
        Seconds(1);
    }

    // The first match of the game, and time for its line, its tiles' clear effects and the
    // lesson's hand to go.
    void MatchFirstPair() {
        Board* board = GameManager::instance()->CurrentBoard();
        ASSERT_TRUE(board && !board->removablePairBlocks.empty());
        const PairBlock pair = board->removablePairBlocks.front();
        for (const Block* cell : {pair.aBlock.get(), pair.bBlock.get()}) {
            board->TouchAction(cell->screenPosition, TouchPhase::Began, 0);
            board->TouchAction(cell->screenPosition, TouchPhase::Ended, 0);
        }
        Seconds(2);
    }
};

TEST_F(IdleFrameTest, IntroWaitingForThePlayerAllocatesNothing) {
    Seconds(IntroManager::kStartButtonDelay + IntroManager::kStartButtonFadeIn + 1);
    ASSERT_TRUE(Intro()->startButton->activeSelf());

    EXPECT_EQ(AllocationsOver(120), 0);
}

TEST_F(IdleFrameTest, StageInPlayWithNobodyTouchingAllocatesNothing) {
    StartStage();

    // Three seconds: the clock label changes its text three times.
    EXPECT_EQ(AllocationsOver(180), 0);
}

// A stage waiting for the player changes on the screen only when its clock label turns: every
// other frame is still and draws nothing, and the records a test reads stay those of the picture
// on the screen. (The first stage's pointing hand moves until the first match, which is played.)
TEST_F(IdleFrameTest, AStageWaitingForThePlayerDrawsOnlyWhenItsClockTurns) {
    StartStage();
    MatchFirstPair();
    HeadlessRenderer& renderer = platform->renderer();
    const auto quadsShown = renderer.quadRecordsLastFrame.size();
    const long long drawnBefore = renderer.drawnFrames;
    const long long stillBefore = renderer.stillFrames;

    Seconds(3);

    const long long drawn = renderer.drawnFrames - drawnBefore;
    EXPECT_GE(drawn, 3) << "the clock turned three times";
    EXPECT_LE(drawn, 6);
    EXPECT_GE(renderer.stillFrames - stillBefore, 180 - 6);
    EXPECT_EQ(renderer.quadRecordsLastFrame.size(), quadsShown);

    // A touch shows at once: the tile is drawn pressed in the very next frame.
    Board* board = GameManager::instance()->CurrentBoard();
    ASSERT_TRUE(board && !board->removablePairBlocks.empty());
    const Block* cell = board->removablePairBlocks.front().aBlock.get();
    board->TouchAction(cell->screenPosition, TouchPhase::Began, 0);
    const long long drawnBeforeTouch = renderer.drawnFrames;
    Frames(1);
    EXPECT_EQ(renderer.drawnFrames, drawnBeforeTouch + 1);
}

// Between the touches, the frames of play allocate nothing either: a selected tile pulsing, and
// the line of a match drawn and fading while its tiles go. The first match of the game is played
// before, because what it wakes for the first time (the tiles' clear effects) sets itself up once.
TEST_F(IdleFrameTest, FramesBetweenTheTouchesOfPlayAllocateNothing) {
    StartStage();
    Board* board = GameManager::instance()->CurrentBoard();
    ASSERT_TRUE(board);
    auto tap = [board](const Block* cell) {
        board->TouchAction(cell->screenPosition, TouchPhase::Began, 0);
        board->TouchAction(cell->screenPosition, TouchPhase::Ended, 0);
    };
    auto nextPair = [board] {
        EXPECT_FALSE(board->removablePairBlocks.empty());
        return board->removablePairBlocks.empty() ? PairBlock{}
                                                  : board->removablePairBlocks.front();
    };
    MatchFirstPair();

    const PairBlock second = nextPair();
    ASSERT_TRUE(second.aBlock && second.bBlock);
    tap(second.aBlock.get());
    Seconds(0.5);
    EXPECT_EQ(AllocationsOver(120), 0) << "with a selected tile pulsing";

    tap(second.bBlock.get());
    Frames(1);
    EXPECT_EQ(AllocationsOver(90), 0) << "with the line of the match on the board";
}

}  // namespace
}  // namespace velmora::testing
