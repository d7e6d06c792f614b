#include <filesystem>

#include "GameManagerFixture.h"
#include "platform/core/Files.h"
#include "popups/GameEnding.h"
#include "uikit/LocalizedText.h"

namespace velmora::testing {
namespace {

using GameManagerClearTest = GameManagerFixture;

// Two worlds of stages; one of them played to its clear, after an earlier clear when asked.
class ClearOfTwoWorlds : public GameManagerFixture {
  protected:
    void ClearStage(int world, int stage, bool clearedBefore) {
        LoadStages(Worlds(2));
        if (clearedBefore) {
            player().ClearStage(world, stage, 50, main->MaxWorld(), false);
        }
        StartScreen(world, stage);
        UntilPlaying();
        manager->OnStageClear();
    }
};

struct LevelUpCase {
    int world;
    int stage;
    bool clearedBefore;
    bool reported;
};

class LevelUpTest : public ClearOfTwoWorlds, public ::testing::WithParamInterface<LevelUpCase> {};

TEST_P(LevelUpTest, OnlyTheFirstClearOfEveryFifthStageIsReported) {
    const LevelUpCase c = GetParam();
    ClearStage(c.world, c.stage, c.clearedBefore);

    const auto events = AnalyticsEvents();
    // Unreported cases end here, because there is no first event to look into.
    if (!c.reported) {
        EXPECT_TRUE(events.empty());
        return;
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "level_up");
    // Levels count on across worlds at 15 stages each, so world 2 stage 5 is (2 - 1) * 15 + 5 =
    // 20.
    EXPECT_EQ(events[0]["parameters"]["level"], (c.world - 1) * 15 + c.stage);
}

// The last two cases each miss one condition: stage 1 is not a fifth stage, and stage 5 had been
// cleared before.
INSTANTIATE_TEST_SUITE_P(Stages, LevelUpTest,
                         ::testing::Values(LevelUpCase{1, 5, false, true},
                                           LevelUpCase{2, 5, false, true},
                                           LevelUpCase{2, 1, false, false},
                                           LevelUpCase{1, 5, true, false}));

TEST_F(GameManagerClearTest, AClearRecordsTheTimeAndOpensThePopupASecondLater) {
    StartDefault();
    UntilPlaying();
    Seconds(2.5);
    manager->OnStageClear();
    EXPECT_EQ(Plays(SFX::StageGoldTag), 1);
    ASSERT_NE(player().GetClearHistory(1, 1), nullptr);
    // Two and a half seconds of play are recorded as exactly 2.0, so the started second does not
    // count.
    EXPECT_EQ(player().GetClearHistory(1, 1)->clearedTime, 2.0);
    EXPECT_EQ(player().stage, 2);
    // An absent file reads as empty text, which fails the search below instead of breaking the
    // test.
    const std::string saved = Files::ReadText(storage->File("user.dat")).value_or("");
    EXPECT_NE(saved.find("\"clearedTime\":2.0"), std::string::npos);

    // The two waits close in on the delay: no popup after 0.95 seconds, an open one after 1.05.
    Seconds(0.95);
    EXPECT_FALSE(ClearPopupOpen());
    Seconds(0.1);
    ASSERT_TRUE(ClearPopupOpen());
    EXPECT_EQ(Plays(SFX::Babo3), 1);
    EXPECT_EQ(popups->stageClear->time, 2.0);
    EXPECT_EQ(Status(), BoardStatus::Cleared);
}

// The touch that takes the last pair returns before anything is recorded or saved; the
// controller takes the clear up in its own update of that frame.
TEST_F(GameManagerClearTest, ATouchThatClearsTheStageIsRecordedOutsideTheTouchInTheSameFrame) {
    StartDefault();
    UntilPlaying();
    int told = 0;
    Subscription listening =
        manager->stageCleared.Subscribe([&told](std::int32_t world, std::int32_t stage, float) {
            told += world == 1 && stage == 1;
        });
    auto tapPair = [this] {
        const PairBlock pair = board()->removablePairBlocks.front();
        for (const Block* cell : {pair.aBlock.get(), pair.bBlock.get()}) {
            manager->OnTouch(cell->screenPosition, TouchPhase::Began, 0);
            manager->OnTouch(cell->screenPosition, TouchPhase::Ended, 0);
        }
    };
    tapPair();
    Seconds(1);
    ASSERT_EQ(board()->clearPossibleBlocks.size(), 2u);
    ASSERT_FALSE(board()->removablePairBlocks.empty());

    tapPair();
    EXPECT_TRUE(board()->clearPossibleBlocks.empty());
    EXPECT_EQ(told, 0);
    EXPECT_EQ(Status(), BoardStatus::Playing);
    EXPECT_EQ(player().GetClearHistory(1, 1), nullptr) << "nothing saved from inside the touch";

    Frames(1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Status(), BoardStatus::Cleared);
    EXPECT_NE(player().GetClearHistory(1, 1), nullptr);
    EXPECT_FALSE(touch()->Enabled());
}

TEST_F(GameManagerClearTest, NextStageOnThePopupSetsUpTheNextStageAndTheResumeFindsItWaiting) {
    StartDefault();
    UntilPlaying();
    manager->OnStageClear();
    Seconds(1.1);
    ASSERT_TRUE(ClearPopupOpen());
    Seconds(2);
    popups->stageClear->NextStage();
    EXPECT_EQ(GameManager::CurrentStage, 2);
    EXPECT_EQ(Status(), BoardStatus::WaitingToStart);
    // Long enough for the popup to close, yet shorter than the new stage's one-second start wait.
    // The resume that comes with the closing must leave the stage waiting and its timer stopped.
    Seconds(0.55);
    EXPECT_EQ(popups->CurrentPopup(), nullptr);
    EXPECT_EQ(Status(), BoardStatus::WaitingToStart);
    EXPECT_FALSE(timer()->IsRunning());
    UntilPlaying();
    EXPECT_EQ(board()->stage.No, 2);
}

TEST_F(GameManagerClearTest, ReplayOnThePopupStartsTheSameStageAgain) {
    StartDefault(1, 4);
    UntilPlaying();
    manager->OnStageClear();
    Seconds(1.1);
    ASSERT_TRUE(ClearPopupOpen());
    popups->stageClear->Replay();
    EXPECT_FALSE(ClearPopupOpen());
    EXPECT_EQ(GameManager::CurrentStage, 4);
    // The clear came in the frame play began, so the best time is below one second and shows as
    // zero.
    EXPECT_EQ(BestTimeText(), "00:00");
    UntilPlaying();
}

// The console rebuilds the board while the clear popup is still open: the stage it reported is
// gone, so the popup goes with it, as with any new stage, instead of standing over a board that
// plays on beneath it.
TEST_F(GameManagerClearTest, ABoardRebuiltOverTheClearPopupClosesItAndIsPlayed) {
    StartDefault();
    UntilPlaying();
    manager->OnStageClear();
    Seconds(1.1);
    ASSERT_TRUE(ClearPopupOpen());

    manager->ResetBoard(4, 3);
    // No frame has run since the reset, so the popup has to be closed within the call itself.
    EXPECT_FALSE(ClearPopupOpen());
    UntilPlaying();
    Seconds(1);
    EXPECT_EQ(popups->CurrentPopup(), nullptr);
    EXPECT_TRUE(touch()->Enabled());
    EXPECT_TRUE(timer()->IsRunning());
    // The board is two cells wider than the area asked for: 4 becomes 6.
    EXPECT_EQ(board()->SIZE_X, 4 + 2);
}

// The save file's name taken by a folder: no one, root included, can write the file there.
TEST_F(GameManagerClearTest, AFailedSaveLogsOneErrorAndThePopupStillOpens) {
    LoadStages(Worlds(1));
    // The folder is made after loading and before the clear, so the save made by the clear is the
    // one that meets it.
    std::filesystem::create_directories(storage->File("user.dat"));
    StartScreen();
    UntilPlaying();
    // Capturing starts just before the clear to leave out anything logged during set-up. The
    // second count, after the popup opens, shows that opening it adds no further error.
    LogCapture log;
    manager->OnStageClear();
    EXPECT_EQ(log.Lines(LogType::Error).size(), 1u);
    EXPECT_NE(player().GetClearHistory(1, 1), nullptr);
    Seconds(1.1);
    EXPECT_TRUE(ClearPopupOpen());
    EXPECT_EQ(log.Lines(LogType::Error).size(), 1u);
}

TEST_F(GameManagerClearTest, WithoutAPlayerRecordAClearRecordsNothingButThePopupOpens) {
    StartDefault();
    UntilPlaying();
    // From here on player() must not be called, as it dereferences this pointer.
    main->Player.reset();
    manager->OnStageClear();
    EXPECT_TRUE(AnalyticsEvents().empty());
    Seconds(1.1);
    EXPECT_TRUE(ClearPopupOpen());
}

TEST_F(GameManagerClearTest, TheQuitPopupOpenedJustBeforeTheClearPopupStaysInFront) {
    StartDefault();
    UntilPlaying();
    manager->OnStageClear();
    Seconds(0.3);
    // The back key no longer opens it then; the popup that came by itself still waits behind
    // any popup already open.
    popups->ShowQuitPopup();
    Frames(2);
    ASSERT_EQ(popups->CurrentPopup(), popups->quitPopup);
    Seconds(1);
    ASSERT_TRUE(ClearPopupOpen());
    EXPECT_EQ(popups->CurrentPopup(), popups->quitPopup);
    const int quitIndex = popups->quitPopup->node()->GetSiblingIndex();
    EXPECT_LT(popups->stageClear->node()->GetSiblingIndex(), quitIndex);
    EXPECT_LT(popups->dim->GetSiblingIndex(), quitIndex);
    EXPECT_LT(popups->stageClear->node()->GetSiblingIndex(), popups->dim->GetSiblingIndex())
        << "the dim covers the waiting clear popup";

    platform->Back();
    Seconds(1);
    EXPECT_EQ(popups->CurrentPopup(), popups->stageClear);
    EXPECT_EQ(popups->dim->GetSiblingIndex() + 1, popups->stageClear->node()->GetSiblingIndex());
    EXPECT_FALSE(touch()->Enabled()) << "the stage stays cleared: no resume";
}

// Taken two frames after the last pair, the back key would open the quit popup over the clear
// popup, which then plays its record and medal unseen behind it.
TEST_F(GameManagerClearTest, TheBackKeyAfterTheLastPairLeavesTheWayToTheClearPopup) {
    StartDefault();
    UntilPlaying();
    while (!board()->removablePairBlocks.empty()) {
        const PairBlock pair = board()->removablePairBlocks.front();
        for (const Ref<Block>& cell : {pair.aBlock, pair.bBlock}) {
            Tap({cell->screenPosition.x, cell->screenPosition.y});
            Frames(2);
        }
    }
    ASSERT_EQ(Status(), BoardStatus::Cleared);
    platform->Back();
    Frames(2);
    EXPECT_EQ(popups->CurrentPopup(), nullptr);
    Seconds(1);
    ASSERT_TRUE(ClearPopupOpen());
    EXPECT_EQ(popups->CurrentPopup(), popups->stageClear);
    EXPECT_EQ(popups->openedPopupList.size(), 1u);

    platform->Back();
    Frames(2);
    EXPECT_EQ(popups->CurrentPopup(), popups->quitPopup) << "over the clear popup, as always";
}

struct EndingCase {
    // Used as the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    int world;
    int stage;
    bool clearedBefore;
    bool ends;
};

class GameEndingTest : public ClearOfTwoWorlds, public ::testing::WithParamInterface<EndingCase> {};

// Only the first clear of world 2 stage 15 ends the game, and no save key says so.
TEST_P(GameEndingTest, OnlyTheFirstClearOfTheLastStageEndsTheGame) {
    const EndingCase c = GetParam();
    ClearStage(c.world, c.stage, c.clearedBefore);
    Seconds(1.1);

    if (c.ends) {
        EXPECT_EQ(popups->CurrentPopup(), popups->gameEnding);
        // The clear popup is held back until the player goes on from the ending.
        EXPECT_FALSE(ClearPopupOpen()) << "the ending comes first";
    } else {
        EXPECT_TRUE(ClearPopupOpen());
        EXPECT_EQ(popups->FindPopup<GameEnding>(), nullptr);
    }
}

// Each case that does not end the game differs from the first in one value: an earlier clear, the
// world or the stage.
INSTANTIATE_TEST_SUITE_P(
    Clears, GameEndingTest,
    ::testing::Values(EndingCase{"LastStageFirstClear", 2, 15, false, true},
                      EndingCase{"LastStageClearedBefore", 2, 15, true, false},
                      EndingCase{"LastStageOfAnEarlierWorld", 1, 15, false, false},
                      EndingCase{"EarlierStageOfTheLastWorld", 2, 14, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

enum class WayOn { ContinueButton, BackKey, TapBesideThePanel, DoublePress };

// The ending counts what the player has: every stage cleared by the last clear, the golds
// among them (the last clear, well inside its golden time, one of them) and the golds left.
TEST_F(ClearOfTwoWorlds, TheEndingTalliesTheStagesTheGoldsAndWhatIsLeft) {
    const struct {
        int goldsBefore;
        const char* golds;
        const char* leftTerm;
        std::vector<std::string> left;
    } cases[] = {{10, "11", "ending_gold_left", {"19"}}, {29, "30", "all_gold", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goldsBefore);
        TearDown();
        SetUp();
        LoadStages(Worlds(2));
        for (int index = 0; index < 2 * STAGES_PER_WORLD - 1; ++index) {
            player().ClearStage(index / STAGES_PER_WORLD + 1, index % STAGES_PER_WORLD + 1,
                                index < c.goldsBefore ? 10 : 100, main->MaxWorld(), false);
        }
        StartScreen(2, STAGES_PER_WORLD);
        UntilPlaying();
        manager->OnStageClear();
        Seconds(1.1);

        ASSERT_EQ(popups->CurrentPopup(), popups->gameEnding);
        const GameEnding& ending = *popups->gameEnding;
        EXPECT_EQ(ending.clearedCount->term(), "ending_stages");
        EXPECT_EQ(ending.clearedCount->arguments(), (std::vector<std::string>{"30", "30"}));
        EXPECT_EQ(ending.goldCount->arguments(), (std::vector<std::string>{c.golds, "30"}));
        EXPECT_EQ(ending.goldsLeft->term(), c.leftTerm);
        EXPECT_EQ(ending.goldsLeft->arguments(), c.left);
    }
}

class GoingOnFromTheEnding : public GameManagerFixture,
                             public ::testing::WithParamInterface<WayOn> {
  protected:
    void TapCentreOf(const char* path) {
        // The screen rectangle starts at its top left corner, so half the size is added on both
        // axes. The path must name a node under the ending popup.
        const Rect r = UIScreenRect(popups->gameEnding->node()->Find(path));
        Tap({r.x + r.w / 2, r.y + r.h / 2});
    }
};

// However the player goes on, the clear popup opens once, behind the ending before that closes,
// so the cleared stage never resumes in between.
TEST_P(GoingOnFromTheEnding, OpensTheClearPopupOnceWithoutResumingTheStage) {
    LoadStages(Worlds(1));
    // With one world loaded, stage 15 of world 1 is the last in the catalogue and brings the
    // ending. In the two-world cases above the same stage does not.
    StartScreen(1, STAGES_PER_WORLD);
    UntilPlaying();
    manager->OnStageClear();
    Seconds(2.5);
    ASSERT_EQ(popups->CurrentPopup(), popups->gameEnding);
    int resumes = 0;
    // Counting begins with the ending already open, so only resumes caused by going on from it are
    // seen.
    popups->onGameResume.Add([&resumes] { ++resumes; });

    switch (GetParam()) {
        case WayOn::ContinueButton:
            TapCentreOf("Root/Continue");
            break;
        case WayOn::BackKey:
            platform->Back();
            break;
        case WayOn::TapBesideThePanel:
            // A point close to the screen's top left corner, clear of the panel.
            Tap({4, 4});
            break;
        case WayOn::DoublePress:
            // Both calls come before the next frame, while the ending is still open, so the second
            // must not open another clear popup.
            popups->gameEnding->Continue();
            popups->gameEnding->Continue();
            break;
    }
    Frames(2);
    EXPECT_TRUE(ClearPopupOpen()) << "it opens behind the ending while that fades";
    Seconds(1);
    EXPECT_EQ(popups->CurrentPopup(), popups->stageClear);
    EXPECT_EQ(popups->FindPopup<GameEnding>(), nullptr);
    // The list holds the clear popup alone: the ending has left it and no second copy was added.
    EXPECT_EQ(popups->openedPopupList.size(), 1u);
    EXPECT_EQ(Plays(SFX::Babo3), 1) << "the clear popup opened once";
    EXPECT_EQ(resumes, 0);
    EXPECT_EQ(Status(), BoardStatus::Cleared);
    EXPECT_FALSE(timer()->IsRunning());
}

TEST_F(GameManagerClearTest, TheQuitPopupOpenedJustBeforeTheEndingStaysInFront) {
    LoadStages(Worlds(1));
    StartScreen(1, STAGES_PER_WORLD);
    UntilPlaying();
    manager->OnStageClear();
    Seconds(0.3);
    // The back key no longer opens it then; the popup that came by itself still waits behind
    // any popup already open.
    popups->ShowQuitPopup();
    Frames(2);
    ASSERT_EQ(popups->CurrentPopup(), popups->quitPopup);
    Seconds(1);
    ASSERT_NE(popups->FindPopup<GameEnding>(), nullptr);
    EXPECT_EQ(popups->CurrentPopup(), popups->quitPopup);

    platform->Back();
    Seconds(1);
    EXPECT_EQ(popups->CurrentPopup(), popups->gameEnding);
    EXPECT_FALSE(ClearPopupOpen());
    EXPECT_FALSE(touch()->Enabled()) << "the stage stays cleared: no resume";
}

INSTANTIATE_TEST_SUITE_P(Ways, GoingOnFromTheEnding,
                         ::testing::Values(WayOn::ContinueButton, WayOn::BackKey,
                                           WayOn::TapBesideThePanel, WayOn::DoublePress));

}  // namespace
}  // namespace velmora::testing
