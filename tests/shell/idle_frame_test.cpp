#include <gtest/gtest.h>

#include "platform/ui/UI.h"
#include "play/GameManager.h"
#include "shell/GameScene.h"
#include "shell/IntroManager.h"
#include "shell/MainManager.h"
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
};

TEST_F(IdleFrameTest, IntroWaitingForThePlayerAllocatesNothing) {
    Seconds(IntroManager::kStartButtonDelay + IntroManager::kStartButtonFadeIn + 1);
    ASSERT_TRUE(Intro()->startButton->activeSelf());

    EXPECT_EQ(AllocationsOver(120), 0);
}

TEST_F(IdleFrameTest, StageInPlayWithNobodyTouchingAllocatesNothing) {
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
    // Past the flip and the first count, into the steady state of a stage being looked at.
    Seconds(1);

    // Three seconds: the clock label changes its text three times.
    EXPECT_EQ(AllocationsOver(180), 0);
}

}  // namespace
}  // namespace velmora::testing
