/*
 * Checks how a stage moves between waiting, playing, paused and cleared, and what touches, timer,
 * cells and popups do in each. One group runs the same event from all four statuses, brought about
 * by a shared set-up, so that each test covers a full row of the transition table. The other tests
 * follow single sequences where timing matters, such as a popup during the start wait or the back
 * key while cells turn. Status often changes at once while touches and timer follow after an
 * animation, so the order of checks and waits is part of what is tested.
 */
#include "GameManagerFixture.h"

namespace velmora::testing {
namespace {

using GameManagerStatusTest = GameManagerFixture;

// Brings the stage to each status the way play does: the start wait, play, a popup, the clear.
class StatusRow : public GameManagerFixture, public ::testing::WithParamInterface<BoardStatus> {
  protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        StartDefault();
        // Lets the stage be set up but stays well inside the one-second start wait, so the first
        // case has nothing more to do.
        Seconds(0.2);
        switch (GetParam()) {
            case BoardStatus::WaitingToStart:
                break;
            case BoardStatus::Playing:
                UntilPlaying();
                break;
            case BoardStatus::Paused:
                UntilPlaying();
                popups->ShowQuitPopup();
                break;
            case BoardStatus::Cleared:
                UntilPlaying();
                manager->OnStageClear();
                break;
        }
        // A row that did not reach its status fails here, and the test body does not run from a
        // wrong start.
        ASSERT_EQ(Status(), GetParam());
    }
};

// Gives each row a readable name in the test list. Names may hold only letters, digits and
// underscores, so the status names are used as they are.
std::string StatusName(const ::testing::TestParamInfo<BoardStatus>& info) {
    switch (info.param) {
        case BoardStatus::WaitingToStart:
            return "WaitingToStart";
        case BoardStatus::Playing:
            return "Playing";
        case BoardStatus::Paused:
            return "Paused";
        case BoardStatus::Cleared:
            return "Cleared";
    }
    return "Unknown";
}

TEST_P(StatusRow, AStageSetUpWaitsWithTouchesOffTheTimerAtZeroAndNineHints) {
    // Uses up a hint in the Playing row, so that the zero at the end shows a reset and not just an
    // untouched counter. In the other rows the hint is refused.
    manager->Hint();
    manager->StartGameScene();
    EXPECT_EQ(Status(), BoardStatus::WaitingToStart);
    EXPECT_FALSE(touch()->Enabled());
    EXPECT_FALSE(timer()->IsRunning());
    EXPECT_EQ(timer()->GetTime(), 0);
    EXPECT_EQ(manager->hintUsedFree, 0);
}

TEST_P(StatusRow, TheCompletedStartSequenceBeginsPlayWhateverTheStatus) {
    manager->StartGameScene();
    Seconds(0.5);
    // Writes the status directly in the middle of the wait, without the steps that normally lead
    // to it. The start sequence must finish without looking at it.
    manager->currentBoardStatus = GetParam();
    // 0.5 + 1.2 = 1.7 seconds cover the one-second wait and the turn of the cells.
    Seconds(1.2);
    EXPECT_EQ(Status(), BoardStatus::Playing);
    EXPECT_TRUE(touch()->Enabled());
    EXPECT_TRUE(timer()->IsRunning());
}

TEST_P(StatusRow, APopupStopsTheTimerAndTurnsTheCellsDownExceptWhenAlreadyPaused) {
    const float before = timer()->GetTime();
    popups->ShowQuitPopup();
    Frames(2);
    // Only play becomes a pause. A waiting or cleared stage keeps its status, though the popup
    // still turns its cells down and blocks touches.
    const BoardStatus expected =
        GetParam() == BoardStatus::Playing ? BoardStatus::Paused : GetParam();
    EXPECT_EQ(Status(), expected);
    EXPECT_FALSE(timer()->IsRunning());
    EXPECT_FALSE(touch()->Enabled());
    EXPECT_TRUE(AllFaceDown());
    Seconds(2);
    EXPECT_EQ(timer()->GetTime(), before);
}

TEST_P(StatusRow, TheLastPopupClosingResumesOnlyAPausedOrClearedStage) {
    const bool resumes = GetParam() == BoardStatus::Paused || GetParam() == BoardStatus::Cleared;
    // In play both are on already, so they are switched off by hand; otherwise a resume that
    // wrongly acted on this row could not be told from one that did nothing.
    if (GetParam() == BoardStatus::Playing) {
        touch()->SetDisable();
        timer()->StopTimer();
    }
    // The event is raised directly, without closing a popup, so only the controller's answer to it
    // is tested.
    popups->onGameResume.Invoke();
    const BoardStatus expected =
        GetParam() == BoardStatus::Paused ? BoardStatus::Playing : GetParam();
    // The status changes inside the call, before the cells have turned; touches and timer come on
    // only after the turn, hence the wait below.
    EXPECT_EQ(Status(), expected);
    // For the waiting row 0.2 + 0.6 = 0.8 seconds is still short of the one-second wait, so the
    // start sequence cannot have switched touches and timer on by itself.
    Seconds(0.6);
    EXPECT_EQ(touch()->Enabled(), resumes);
    EXPECT_EQ(timer()->IsRunning(), resumes);
    if (resumes) {
        EXPECT_FALSE(AllFaceDown());
    }
}

TEST_P(StatusRow, TheClearIsHandledInEveryStatusAndOnlyPlayBecomesCleared) {
    manager->OnStageClear();
    // The status moves only from play, but the rest of the clear happens in all four rows: the
    // timer stops, touches go off, the record is written and the popup opens.
    const BoardStatus expected =
        GetParam() == BoardStatus::Playing ? BoardStatus::Cleared : GetParam();
    EXPECT_EQ(Status(), expected);
    EXPECT_FALSE(timer()->IsRunning());
    EXPECT_FALSE(touch()->Enabled());
    ASSERT_NE(player().GetClearHistory(1, 1), nullptr);
    // The clear popup comes after a delay of about a second, not with the call.
    Seconds(1.1);
    EXPECT_TRUE(ClearPopupOpen());
}

INSTANTIATE_TEST_SUITE_P(EveryStatus, StatusRow,
                         ::testing::Values(BoardStatus::WaitingToStart, BoardStatus::Playing,
                                           BoardStatus::Paused, BoardStatus::Cleared),
                         StatusName);

// Puts the screen together by hand and runs no frame, because the usual start would already be
// past the moment tested here. Until a board exists the status is Cleared, so nothing takes the
// stage for one in play. The first frame starts the controller, which sets up the stage and makes
// itself known to the popups.
TEST_F(GameManagerStatusTest, BeforeTheFirstBoardTheStageCountsAsCleared) {
    LoadStages(Worlds(1));
    popups = BuildPopupLayer(*engine->root().CreateChild("LayerPanel"), MainManager::instance());
    manager = BuildStageScreen(*engine->root().CreateChild("GameScreen"), MainManager::instance(),
                               PopupManager::instance());
    EXPECT_EQ(Status(), BoardStatus::Cleared);
    Frames(1);
    EXPECT_EQ(Status(), BoardStatus::WaitingToStart);
    ASSERT_NE(popups->playState, nullptr);
    EXPECT_EQ(popups->playState->Status(), BoardStatus::WaitingToStart);
}

// The popups ask about the stage in play through a handle: once its controller has gone, the
// back key finds nothing to quit instead of asking a freed object.
TEST_F(GameManagerStatusTest, TheBackKeyAfterTheControllerWentAsksNothingOfIt) {
    StartDefault();
    UntilPlaying();
    platform->Back();
    Frames(1);
    ASSERT_NE(popups->CurrentPopup(), nullptr) << "during play the back key asks to quit";
    // The second press closes the popup the first one opened, so the stage is in play with no
    // popup when the controller is destroyed.
    platform->Back();
    Seconds(1);
    ASSERT_EQ(popups->CurrentPopup(), nullptr);
    manager->Destroy();
    // A frame for the destruction to take effect before the key is pressed again.
    Frames(1);
    platform->Back();
    Frames(1);
    EXPECT_EQ(popups->CurrentPopup(), nullptr);
}

TEST_F(GameManagerStatusTest, PlayBeginsAfterTheOneSecondWaitAndTheFaceUpTurn) {
    StartDefault();
    Seconds(0.9);
    EXPECT_EQ(Status(), BoardStatus::WaitingToStart);
    EXPECT_TRUE(AllFaceDown());
    UntilPlaying();
    EXPECT_FALSE(AllFaceDown());
    EXPECT_TRUE(touch()->Enabled());
    EXPECT_EQ(CurrentTimeText(), "00:00");
    // Slightly more than a second, so that the displayed time has surely passed its first whole
    // second.
    Seconds(1.05);
    EXPECT_EQ(CurrentTimeText(), "00:01");
}

TEST_F(GameManagerStatusTest, APopupOpenedDuringTheStartWaitDoesNotHoldPlayBack) {
    StartDefault();
    Seconds(0.3);
    popups->ShowQuitPopup();
    Frames(1);
    EXPECT_EQ(Status(), BoardStatus::WaitingToStart);
    // 0.3 + 1.3 = 1.6 seconds after the start, enough for the wait and the turn. The popup is
    // still open when play begins behind it.
    Seconds(1.3);
    EXPECT_EQ(Status(), BoardStatus::Playing);
    EXPECT_TRUE(timer()->IsRunning());
    EXPECT_TRUE(touch()->Enabled());
    ASSERT_NE(popups->CurrentPopup(), nullptr);

    popups->quitPopup->OnClickNo();
    // The resume sent by the closing popup finds a stage already playing and must leave timer and
    // touches on.
    Seconds(1.5);
    EXPECT_EQ(popups->CurrentPopup(), nullptr);
    EXPECT_EQ(Status(), BoardStatus::Playing);
    EXPECT_TRUE(timer()->IsRunning());
    EXPECT_TRUE(touch()->Enabled());
}

TEST_F(GameManagerStatusTest, AStagePickedWhilePausedIsSetUpAndTheResumeAfterwardsDoesNothing) {
    StartDefault();
    UntilPlaying();
    navigator->Show();
    Frames(1);
    ASSERT_EQ(Status(), BoardStatus::Paused);

    // The stage is chosen before the navigator hides, so the resume that follows the closing meets
    // a stage in its start wait instead of a paused one.
    manager->OnSelectStage(1, 3);
    navigator->Hide();
    // Long enough for the navigator to go and its resume to arrive, but short of the one-second
    // wait. Touches or a running timer at this point could only come from the resume.
    Seconds(0.85);
    EXPECT_EQ(popups->CurrentPopup(), nullptr);
    EXPECT_EQ(Status(), BoardStatus::WaitingToStart);
    EXPECT_FALSE(touch()->Enabled());
    EXPECT_FALSE(timer()->IsRunning());

    UntilPlaying();
    EXPECT_EQ(board()->stage.No, 3);
    EXPECT_EQ(GameManager::CurrentStage, 3);
}

TEST_F(GameManagerStatusTest, TheBackKeyDuringPlayOpensTheQuitPopupButNotDuringTheStartWait) {
    StartDefault();
    Seconds(0.5);
    platform->Back();
    Frames(2);
    EXPECT_EQ(popups->CurrentPopup(), nullptr);
    UntilPlaying();
    platform->Back();
    Frames(2);
    EXPECT_EQ(popups->CurrentPopup(), popups->quitPopup);
    EXPECT_EQ(Status(), BoardStatus::Paused);
}

// "Close, then quit" with the back key: the second press lands while the cells turn up again
// and must neither be lost nor open the quit popup over cells still turning.
TEST_F(GameManagerStatusTest, TheBackKeyDuringTheTurnAfterAPopupAsksToQuitWhenTheTurnEnds) {
    StartDefault();
    UntilPlaying();
    popups->ShowQuitPopup();
    Seconds(1);
    popups->quitPopup->OnClickNo();
    // Steps frame by frame until the board is busy, which marks the beginning of the turn. A fixed
    // wait could land before or after it.
    for (int frame = 0; frame < 120 && board()->AvailableTouch(); ++frame) {
        Frames(1);
    }
    ASSERT_FALSE(board()->AvailableTouch()) << "the cells turn up";
    ASSERT_EQ(popups->CurrentPopup(), nullptr);
    platform->Back();
    Frames(2);
    EXPECT_EQ(popups->CurrentPopup(), nullptr) << "not while they turn";
    UntilPlaying();
    // The kept key press is answered once the turn is over, though not necessarily in the frame in
    // which play resumes, so up to 60 frames are allowed.
    for (int frame = 0; frame < 60 && popups->CurrentPopup() == nullptr; ++frame) {
        Frames(1);
    }
    EXPECT_EQ(popups->CurrentPopup(), popups->quitPopup);
    EXPECT_EQ(Status(), BoardStatus::Paused);
}

TEST_F(GameManagerStatusTest, StoppingAfterThreePointSevenSecondsKeepsThreeAndCountsOnFromThere) {
    StartDefault();
    UntilPlaying();
    Seconds(3.7);
    popups->ShowQuitPopup();
    // The stop drops the fraction: 3.7 seconds become 3.
    EXPECT_EQ(timer()->GetTime(), 3);
    EXPECT_EQ(CurrentTimeText(), "00:03");

    popups->quitPopup->OnClickNo();
    // Counting must start from the frame in which the timer runs again, so that the 1.02 seconds
    // below are timer time and not partly the turn of the cells.
    for (int frame = 0; frame < 120 && !timer()->IsRunning(); ++frame) {
        Frames(1);
    }
    ASSERT_TRUE(timer()->IsRunning());
    EXPECT_EQ(CurrentTimeText(), "00:03");
    // Counting goes on from 3, so it takes a full second to reach 4: 3 + 1.02 = 4.02, shown as
    // 00:04.
    Seconds(1.02);
    EXPECT_EQ(CurrentTimeText(), "00:04");

    manager->OnStageClear();
    ASSERT_NE(player().GetClearHistory(1, 1), nullptr);
    // The record keeps whole seconds too, the same 4 the player saw.
    EXPECT_EQ(player().GetClearHistory(1, 1)->clearedTime, 4.0);
}

}  // namespace
}  // namespace velmora::testing
