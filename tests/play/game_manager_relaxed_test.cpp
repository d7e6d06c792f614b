/*
 * Plays stages with the relaxed switch on and off and checks what differs: the HUD, the deal,
 * undo, what a clear saves and what its popup shows. A stage takes its mode when it is dealt, so
 * the switch is set before the screen starts, and a change made during play counts only at the
 * next resume or new stage. The switch is kept apart from the player's save file, whose best times
 * must stay as they were after a relaxed clear. Teaching cards can come up after a deal, so the
 * tests close them before waiting for play.
 */
#include <string>

#include "GameManagerFixture.h"
#include "platform/core/Files.h"
#include "play/Teaching.h"
#include "progress/PlayModes.h"
#include "uikit/LocalizedText.h"

namespace velmora::testing {
namespace {

class GameManagerRelaxedTest : public GameManagerFixture {
  protected:
    // Two worlds of tiny stages, the switch as given, stage 1-1 cleared in 20 s and 1-2 current.
    void StartWith(bool relaxed, int world = 1, int stage = 2) {
        // The order matters: loading creates the main manager that holds the switch and the
        // player, and both must be set before the screen deals its first stage.
        LoadStages(Worlds(2));
        main->Modes->relaxed = relaxed;
        player().ClearStage(1, 1, 20, main->MaxWorld(), true);
        StartScreen(world, stage);
        CloseCard();
    }
    void CloseCard() {
        // Runs all 120 frames even when no card is open, so one that comes up some frames after
        // the deal is closed too.
        for (int frame = 0; frame < 120; ++frame) {
            if (manager->teaching->CardOpen()) {
                manager->teaching->CloseCard();
            }
            Frames(1);
        }
    }
    std::string SaveFile() const {
        return Files::ReadText(storage->File(Player::FILE_NAME)).value_or("");
    }
    // The best times as the save file writes them.
    static std::string TimesIn(const std::string& saved) {
        // Relies on compact JSON and on entries without arrays of their own, as the text is cut at
        // the first closing bracket. If either end is missing the result is empty.
        const std::size_t from = saved.find("\"ClearHistory\":[");
        const std::size_t to = saved.find(']', from);
        return from == std::string::npos || to == std::string::npos
                   ? ""
                   : saved.substr(from, to + 1 - from);
    }
    // Matches directly on the board without touches. The pair is copied, so it does not depend on
    // the list staying as it is during the match.
    void MatchAPair() {
        ASSERT_FALSE(board()->removablePairBlocks.empty());
        const PairBlock pair = board()->removablePairBlocks.front();
        board()->MatchedBlocks(pair.aBlock.get(), pair.bBlock.get());
    }
    // A node under a hidden parent counts as not shown, and so does a null one.
    bool Shown(const Node* node) const { return node && node->activeInHierarchy(); }
    const Node* ClockPlate() const {
        return manager->timeRecordLabel->currentText->node()->parent();
    }
    const Node* GoldPlate() const { return manager->stageInfo->goldTime->node()->parent(); }
};

class RelaxedHudTest : public GameManagerRelaxedTest, public ::testing::WithParamInterface<bool> {};

// Each expectation compares with the parameter or its opposite, so one body proves both that
// relaxed play changes these things and that classic play does not.
TEST_P(RelaxedHudTest, TheHudShowsNoClockAndNoGoldTimeOnlyInRelaxedPlay) {
    const bool relaxed = GetParam();
    StartWith(relaxed);
    UntilPlaying();
    Seconds(2.5);
    EXPECT_EQ(manager->Relaxed(), relaxed);
    EXPECT_EQ(Shown(ClockPlate()), !relaxed);
    EXPECT_EQ(Shown(GoldPlate()), !relaxed);
    EXPECT_EQ(Shown(manager->relaxedSign.get()), relaxed);
    EXPECT_EQ(Shown(manager->undoButton.get()), relaxed);
    EXPECT_EQ(board()->dealUntilClearable, relaxed);
    EXPECT_EQ(board()->keepsUndo, relaxed);
}

INSTANTIATE_TEST_SUITE_P(Modes, RelaxedHudTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Relaxed" : "Classic"; });

// The stage is played in world 1; currentAfter is the player's current stage once it is cleared.
struct RelaxedClearCase {
    const char* what;
    int stage;
    int currentAfter;
};

// GoogleTest finds this by argument lookup, so it must stay in the struct's namespace; failures
// then print the words instead of raw bytes.
void PrintTo(const RelaxedClearCase& c, std::ostream* out) {
    *out << c.what;
}

class RelaxedClearTest : public GameManagerRelaxedTest,
                         public ::testing::WithParamInterface<RelaxedClearCase> {};

// A relaxed clear opens the next stage and leaves every best time as it was, the faster play of
// a stage cleared before included; the popup says so and shows no time, tag or medal.
TEST_P(RelaxedClearTest, ARelaxedClearOpensTheNextStageAndLeavesTheBestTimesAsTheyWere) {
    const RelaxedClearCase c = GetParam();
    StartWith(true, 1, c.stage);
    const std::string timesBefore = TimesIn(SaveFile());
    // Without this check two empty strings would compare equal below and prove nothing.
    ASSERT_NE(timesBefore.find("\"clearedTime\":20.0"), std::string::npos) << SaveFile();
    UntilPlaying();
    // Far quicker than the stored 20 s, so replaying stage 1 would beat its best time if relaxed
    // clears were timed.
    Seconds(1.5);
    manager->OnStageClear();
    EXPECT_EQ(TimesIn(SaveFile()), timesBefore);
    EXPECT_EQ(player().stage, c.currentAfter);
    EXPECT_EQ(player().GetClearHistory(1, 2), nullptr) << "no time kept for it";

    // The popup opens about a second after the clear; the other three give a time, tag or medal
    // the chance to appear if one were coming.
    Seconds(4);
    ASSERT_TRUE(ClearPopupOpen());
    const StageClear* popup = popups->stageClear;
    EXPECT_TRUE(Shown(popup->relaxedNotice.get()));
    EXPECT_FALSE(Shown(popup->timeRecordLabel->node()));
    EXPECT_FALSE(Shown(popup->goldMedal.get()));
    EXPECT_FALSE(Shown(popup->newTag.get()));
    EXPECT_FALSE(Shown(popup->goldTime->node()));
}

// The test names come from the stage number, so a further case with a stage other than 2 would
// repeat the name "ClearedBefore".
INSTANTIATE_TEST_SUITE_P(
    Stages, RelaxedClearTest,
    ::testing::Values(RelaxedClearCase{"the current stage", 2, 3},
                      RelaxedClearCase{"a stage cleared before, played faster", 1, 2}),
    [](const auto& info) { return info.param.stage == 2 ? "Current" : "ClearedBefore"; });

TEST_F(GameManagerRelaxedTest, UndoTakesBackMatchesInPlayAndIsRefusedOtherwise) {
    StartWith(true);
    EXPECT_FALSE(manager->undoButton->GetComponent<Button>()->interactable);
    // Refusals are counted from here: one before play and one at the end make two, so the undo
    // that works in between must not play the sound.
    const int cancels = Plays(SFX::Cancel);
    manager->Undo();
    EXPECT_EQ(Plays(SFX::Cancel), cancels + 1) << "before play has begun";

    UntilPlaying();
    // A tiny stage deals four cells; the match takes two of them and the undo has to bring both
    // back.
    const std::size_t dealt = board()->clearPossibleBlocks.size();
    MatchAPair();
    EXPECT_TRUE(manager->undoButton->GetComponent<Button>()->interactable);
    manager->Undo();
    EXPECT_EQ(board()->clearPossibleBlocks.size(), dealt);
    EXPECT_EQ(manager->removableBlockCount->text,
              std::to_string(board()->removablePairBlocks.size()));
    EXPECT_FALSE(manager->undoButton->GetComponent<Button>()->interactable) << "back at the deal";
    manager->Undo();
    EXPECT_EQ(Plays(SFX::Cancel), cancels + 2) << "nothing left to take back";
}

// The stage in play keeps the mode it was dealt in; once the popups close it starts again in
// the mode the options chose.
TEST_F(GameManagerRelaxedTest, SwitchingDuringAStageDealsItAnewInTheOtherMode) {
    StartWith(false);
    UntilPlaying();
    // Leaves two of the four cells, so finding four again later can only come from a new deal.
    MatchAPair();
    manager->OnGamePause();
    main->Modes->relaxed = true;
    // The switch has already changed, but the stage keeps its mode until the resume.
    EXPECT_FALSE(manager->Relaxed());
    manager->OnGameResume();
    EXPECT_TRUE(manager->Relaxed());
    EXPECT_EQ(Status(), BoardStatus::WaitingToStart);
    CloseCard();
    UntilPlaying();
    EXPECT_EQ(GameManager::CurrentStage, 2);
    EXPECT_EQ(board()->clearPossibleBlocks.size(), 4u) << "dealt anew";

    // A second pause with the switch left alone must not deal again, or every closed popup would
    // cost the player the stage.
    manager->OnGamePause();
    manager->OnGameResume();
    EXPECT_TRUE(manager->Relaxed());
    EXPECT_EQ(Status(), BoardStatus::Playing) << "unchanged, it plays on";
}

// The daily board is the same race for everyone: the relaxed switch leaves it timed, and the
// stage after it is relaxed again.
TEST_F(GameManagerRelaxedTest, TheDailyBoardIsTimedWhateverTheSwitch) {
    // Written before StartWith, which loads the catalogue.
    maps.Write("daily.csv.txt", nlohmann::json::array({TinyStage()}).dump());
    StartWith(true);
    UntilPlaying();
    ASSERT_TRUE(manager->PlayDaily(CalendarDay::Parse("2027-01-02").value()));
    CloseCard();
    UntilPlaying();
    EXPECT_FALSE(manager->Relaxed());
    EXPECT_TRUE(Shown(ClockPlate()));
    EXPECT_FALSE(Shown(manager->undoButton.get()));
    // True in relaxed play as well, so it is the clock and the missing undo button that tell the
    // two apart.
    EXPECT_TRUE(board()->dealUntilClearable) << "a daily board clears without a new deal";

    // The switch is on while this board is timed; the resume must not take that difference for a
    // change of mode.
    manager->OnGamePause();
    manager->OnGameResume();
    EXPECT_EQ(Status(), BoardStatus::Playing) << "not dealt anew in relaxed play";

    manager->NextStage();
    CloseCard();
    UntilPlaying();
    EXPECT_TRUE(manager->Relaxed());
}

// The switch lives in the modes file; a new run reads it and deals relaxed, and the relaxed card
// shows the first time only.
TEST_F(GameManagerRelaxedTest, TheSwitchAndTheCardSeenSurviveARestart) {
    // Starts in classic play, so the relaxed card has not been seen when the restarts begin.
    StartWith(false);
    main->Modes->relaxed = true;
    main->Modes->SaveToDisk();
    EXPECT_EQ(PlayModes::LoadFromDisk().relaxed, true);

    // The order counts: the first run shows and closes the card, and the second finds it already
    // seen.
    for (const bool cardExpected : {true, false}) {
        SCOPED_TRACE(cardExpected ? "first relaxed run" : "second relaxed run");
        RestartWithScreen({720, 1280});
        // SetUp does not run again after a restart, so the UI is installed here; LoadStages and
        // StartScreen then point main, popups and manager at the new run's objects.
        InstallUI(*engine);
        LoadStages(Worlds(2));
        ASSERT_TRUE(main->Modes->relaxed);
        StartScreen(1, 2);
        EXPECT_TRUE(manager->Relaxed());
        Frames(2);
        EXPECT_EQ(manager->teaching->CardOpen(), cardExpected);
        CloseCard();
    }
}

}  // namespace
}  // namespace velmora::testing
