#include <memory>

#include "debug/Autoplay.h"
#include "play/GameManagerFixture.h"

namespace velmora::testing {
namespace {

// The shipped stages, played by the autoplayer through injected touches on the headless backend.
class AutoplayTest : public GameManagerFixture {
  protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        main = StartMainManager(DataFolder(), 120);
        ASSERT_TRUE(main->IsReady());
        engine->AddModule(std::make_unique<Autoplay>());
    }

    // Steps until the player has this many cleared stages; false after the time limit.
    bool PlayUntilCleared(std::size_t stages, double limitSeconds) {
        for (double t = 0; t < limitSeconds; t += 0.5) {
            if (player().ClearHistory.size() >= stages) {
                return true;
            }
            Seconds(0.5);
        }
        return player().ClearHistory.size() >= stages;
    }
};

TEST_F(AutoplayTest, ClearsTheFirstThreeStagesOneAfterAnother) {
    StartScreen(1, 1);
    ASSERT_TRUE(PlayUntilCleared(3, 120));
    for (int stage = 1; stage <= 3; ++stage) {
        EXPECT_NE(player().GetClearHistory(1, stage), nullptr) << "stage " << stage;
    }
    EXPECT_EQ(player().stage, 4);
    UntilPlaying();
    EXPECT_EQ(GameManager::CurrentStage, 4);
}

TEST_F(AutoplayTest, UsesAHintAndThenShufflesWhenItSeesNoPair) {
    StartScreen(1, 1);
    UntilPlaying();
    board()->removablePairBlocks.clear();
    const int shuffles = Plays(SFX::BlockShuffle1);
    Seconds(1.3);  // two or three moves
    // The hint found nothing to show, so the next move was a shuffle, not another hint.
    EXPECT_EQ(manager->hintUsedFree, 1);
    EXPECT_GT(Plays(SFX::BlockShuffle1), shuffles);
}

TEST_F(AutoplayTest, ShufflesWhenNoHintIsLeft) {
    StartScreen(1, 1);
    UntilPlaying();
    manager->hintUsedFree = GameManager::HINTS_PER_STAGE;
    manager->UpdateHintButton();
    board()->removablePairBlocks.clear();
    const int shuffles = Plays(SFX::BlockShuffle1);
    Seconds(0.7);
    EXPECT_GT(Plays(SFX::BlockShuffle1), shuffles);
}

TEST_F(AutoplayTest, LeavesTheBoardAloneWhileAPopupIsOpen) {
    StartScreen(1, 1);
    UntilPlaying();
    popups->ShowQuitPopup();
    Seconds(5);
    EXPECT_TRUE(player().ClearHistory.empty());
    EXPECT_EQ(popups->CurrentPopup(), popups->quitPopup);
}

// After the last stage of the last world the clear popup has no next stage; the autoplayer plays
// that stage again rather than wait on a button that does nothing.
class AutoplayLastStageTest : public GameManagerFixture {};

TEST_F(AutoplayLastStageTest, ReplaysTheLastStageOfTheLastWorld) {
    LoadStages(Worlds(1));
    engine->AddModule(std::make_unique<Autoplay>());
    StartScreen(1, STAGES_PER_WORLD);
    int clears = 0;
    for (int step = 0; step < 120 && clears < 2; ++step) {
        const BoardStatus before = Status();
        Seconds(0.5);
        clears += before != BoardStatus::Cleared && Status() == BoardStatus::Cleared ? 1 : 0;
    }
    EXPECT_EQ(clears, 2) << "the stage was not played again";
    EXPECT_EQ(GameManager::CurrentWorld, 1);
    EXPECT_EQ(GameManager::CurrentStage, STAGES_PER_WORLD);
}

}  // namespace
}  // namespace velmora::testing
