#include <functional>
#include <string>
#include <vector>

#include "GameManagerFixture.h"
#include "cells/CellTestKit.h"

namespace velmora::testing {
namespace {

// Six pictures on a 4 x 3 area open on every side: enough cells for a shuffle to move pictures
// where the player can see it.
nlohmann::json GridStage() {
    return {{"X", 4},
            {"Y", 3},
            {"Difficulty", 3},
            {"GoldenTime", 30},
            {"Map", {{0, 0, 0, 0, 0}, {0, 1, 1, 1, 1}, {0, 1, 1, 1, 1}, {0, 1, 1, 1, 1}}}};
}

class GameManagerShuffleTest : public GameManagerFixture {
  protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        nlohmann::json records = nlohmann::json::array();
        for (int i = 0; i < 2 * STAGES_PER_WORLD; ++i) {
            records.push_back(GridStage());
        }
        LoadStages(records);
        StartScreen();
    }

    std::vector<int> CellValues() const {
        std::vector<int> values;
        for (const Ref<Block>& cell : board()->clearPossibleBlocks) {
            values.push_back(cell->shapeNum);
        }
        return values;
    }
    bool FacesAgreeWithValues() const {
        for (const Ref<Block>& cell : board()->clearPossibleBlocks) {
            if (!FaceShowsValue(cell.get())) {
                return false;
            }
        }
        return true;
    }
    // Play goes on: the timer runs, touches reach the board and the board is free.
    void ExpectPlayGoesOn() const {
        EXPECT_EQ(Status(), BoardStatus::Playing);
        EXPECT_TRUE(touch()->Enabled());
        EXPECT_TRUE(timer()->IsRunning());
        EXPECT_TRUE(board()->AvailableTouch());
        EXPECT_TRUE(FacesAgreeWithValues());
    }
    // The shuffle button; it plays Cancel when it is refused.
    bool PressShuffle() {
        const int cancels = Plays(SFX::Cancel);
        manager->Shuffle();
        return Plays(SFX::Cancel) == cancels;
    }
};

struct StageStart {
    const char* what;
    std::function<void(GameManager&)> start;
};

// Before play begins the shuffle is refused; pressed later it runs. Either way play begins and
// every face shows its value.
TEST_F(GameManagerShuffleTest, AShuffleAtEveryTenthOfASecondOfTheStartWaitNeverHoldsPlayBack) {
    UntilPlaying();
    const StageStart starts[] = {
        {"replay", [](GameManager& m) { m.StartGameScene(); }},
        {"next stage", [](GameManager& m) { m.NextStage(); }},
    };
    for (const StageStart& stageStart : starts) {
        for (int step = 0; step <= 17; ++step) {
            SCOPED_TRACE(std::string(stageStart.what) + " + " + std::to_string(step) + " tenths");
            stageStart.start(*manager);
            Seconds(step * 0.1);
            const bool playing = touch()->Enabled();
            EXPECT_EQ(PressShuffle(), playing) << "refused exactly while play has not begun";
            Seconds(3.5);
            ExpectPlayGoesOn();
        }
    }
}

TEST_F(GameManagerShuffleTest, AShuffleAtEveryTenthOfASecondOfARunningShuffleIsRefusedAsAWhole) {
    UntilPlaying();
    for (int step = 0; step <= 17; ++step) {
        SCOPED_TRACE(std::to_string(step) + " tenths into the first shuffle");
        ASSERT_TRUE(PressShuffle());
        Seconds(step * 0.1);
        const bool busy = !board()->AvailableTouch();
        const std::vector<int> values = CellValues();
        EXPECT_EQ(PressShuffle(), !busy);
        if (busy) {
            EXPECT_EQ(CellValues(), values) << "not even level control ran";
        }
        Seconds(3);
        ExpectPlayGoesOn();
    }
}

// The back key closes the quit popup; the resume waits for the popup's fade and the dim's, then
// turns the cells up. A shuffle pressed at any frame of that must not keep play from resuming.
TEST_F(GameManagerShuffleTest, AShuffleAtAnyFrameOfTheResumeNeverHoldsPlayBack) {
    UntilPlaying();
    for (int frame = 0; frame <= 60; frame += 2) {
        SCOPED_TRACE(std::to_string(frame) + " frames after the popup began to close");
        popups->ShowQuitPopup();
        Seconds(0.5);
        platform->Back();
        Frames(1 + frame);
        PressShuffle();
        Seconds(3);
        EXPECT_EQ(popups->CurrentPopup(), nullptr);
        ExpectPlayGoesOn();
    }
}

struct BoardGoing {
    const char* what;
    std::function<void(Board&)> stop;
};

// The player's shuffle runs on the board, which owns everything it changes; a board that goes
// away or stops in the middle takes the shuffle with it.
TEST_F(GameManagerShuffleTest, AShuffleEndsWithTheBoardThatRunsIt) {
    UntilPlaying();
    const BoardGoing cases[] = {
        {"stopped", [](Board& b) { b.node()->SetActive(false); }},
        {"destroyed", [](Board& b) { b.node()->Destroy(); }},
    };
    for (const BoardGoing& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Board> kept = board();
        ASSERT_TRUE(kept);
        const int shuffles = Plays(SFX::BlockShuffle1);
        ASSERT_TRUE(PressShuffle());
        c.stop(*kept);
        Seconds(2);
        EXPECT_EQ(Plays(SFX::BlockShuffle1), shuffles) << "no animation after the board went";
        if (kept) {
            kept->node()->SetActive(true);
            EXPECT_TRUE(kept->AvailableTouch()) << "back, and free for the next shuffle";
        }
    }
}

}  // namespace
}  // namespace velmora::testing
