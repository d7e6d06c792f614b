/*
 * Checks what the stage clear popup shows, plays and triggers once a stage is finished, against a
 * small catalogue that the fixture writes to a temporary folder. A test fills the player's
 * history, opens the popup through the manager, lets time run with Seconds, and then reads nodes,
 * texts and sound counts. The history comes first because the popup compares the play's time with
 * the best time on record. The later tests cover the buttons, the navigator opened over the popup,
 * and the notice of a failed save, which the quit popup words in its own way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "PopupTestKit.h"
#include "app/MainManager.h"
#include "audio/SoundManager.h"
#include "catalogue/MapFiles.h"
#include "platform/core/Files.h"
#include "play/TimeRecordLabel.h"

namespace velmora::testing {
namespace {

// The limit is inclusive: a time of 45 s earns the medal and 46 s misses it.
constexpr int kGoldenTime = 45;

// Two whole worlds of stages, each with a golden time of 45 s, and the popup layer over them.
class StageClearTest : public PopupFixture {
  protected:
    // The base fixture must run first, because it provides the manager used below. The catalogue
    // file has to be in the folder before StartMainManager is given that folder.
    void SetUp() override {
        PopupFixture::SetUp();
        nlohmann::json records = nlohmann::json::array();
        // With 15 stages to a world this writes 30 records, which is why MaxWorld is expected to
        // be 2.
        for (int i = 0; i < 2 * STAGES_PER_WORLD; ++i) {
            nlohmann::json record = PairStage();
            record["GoldenTime"] = kGoldenTime;
            records.push_back(record);
        }
        maps.Write("map.csv.0.txt", records.dump());
        main = StartMainManager(maps.path(), 60);
        ASSERT_TRUE(main->IsReady());
        ASSERT_EQ(main->MaxWorld(), 2);
        popup = manager->stageClear;
        // The layer was built before the root it tells of.
        popup->main = main;
        // The quit popup needs the same link, since the save tests read its message about the
        // player's progress.
        manager->quitPopup->main = main;
    }

    Player& player() { return *main->Player; }
    // Appends straight to the history instead of going through ClearStage. A second call for the
    // same stage adds another entry, so the tests that loop clear the history first.
    void Record(int world, int stage, double time) {
        player().ClearHistory.push_back({world, stage, time});
    }
    // Fills the history in playing order, so the front entry is stage 1-1 and the back entry is
    // stage 2-15. The test of the game-wide marks relies on that order.
    void RecordEveryStage(double time) {
        for (int world = 1; world <= 2; ++world) {
            for (int stage = 1; stage <= STAGES_PER_WORLD; ++stage) {
                Record(world, stage, time);
            }
        }
    }
    // The tag and the medal play the same sound, so a play that earns both adds two. The count
    // keeps growing within a test, so a loop has to compare it with the count before.
    int GoldTagSounds() const {
        return PlaysOf(SoundManager::DefaultFilenames()[SFX::StageGoldTag]);
    }
    // The path must name an existing node, since the result of Find is used without a check.
    bool Shown(const char* path) const { return popup->node()->Find(path)->activeSelf(); }
    std::string TextAt(const char* path) const {
        return popup->node()->Find(path)->GetComponent<Text>()->text;
    }

    TempFolder maps;
    // Both pointers are filled in by SetUp and are not deleted by this fixture.
    MainManager* main = nullptr;
    StageClear* popup = nullptr;
};

TEST_F(StageClearTest, AFirstGoldClearRevealsTheTagAtHalfASecondAndTheMedalASecondLater) {
    // Recording the clear first makes 42 s the best time too, so the play equals the record and
    // gets the tag. At 42 s it is also under the golden 45 s.
    player().ClearStage(1, 1, 42, main->MaxWorld(), false);
    ASSERT_EQ(manager->ShowStageClear(1, 1, 42), popup);
    EXPECT_EQ(TextAt("Root/StageName"), "World 1");
    EXPECT_EQ(TextAt("Root/StageNum"), "1/15");
    EXPECT_EQ(TextAt("Root/TimeRecord/Best"), "00:42");
    EXPECT_EQ(TextAt("Root/TimeRecord/Current"), "00:42");

    // The checks fall at 0.45, 0.55, 1.45 and 1.55 s, close on either side of the tag at 0.5 s and
    // the medal at 1.5 s.
    Seconds(0.45);
    EXPECT_FALSE(popup->newTag->activeSelf());
    EXPECT_EQ(GoldTagSounds(), 0);
    Seconds(0.1);
    EXPECT_TRUE(popup->newTag->activeSelf());
    EXPECT_FALSE(popup->goldMedal->activeSelf());
    EXPECT_EQ(GoldTagSounds(), 1);
    Seconds(0.9);
    EXPECT_FALSE(popup->goldMedal->activeSelf());
    Seconds(0.1);
    EXPECT_TRUE(popup->goldMedal->activeSelf());
    EXPECT_EQ(GoldTagSounds(), 2);
    // At 2.75 s the medal has had more than a second to shrink to its normal size and become
    // opaque.
    Seconds(1.2);
    EXPECT_NEAR(popup->goldMedal->localScale.x, 1.0f, 1e-4) << "grown down from four times";
    EXPECT_NEAR(popup->goldMedal->GetComponent<Image>()->color.a, 1.0f, 1e-4);
}

// The tag needs a time no slower than the record, or no record at all; the medal needs 45 s or
// less. The two are independent: 44 s against a record of 40 s earns the medal alone, and 60 s
// with no record earns the tag alone.
TEST_F(StageClearTest, TheTagFollowsTheRecordAndTheMedalTheGoldenTime) {
    struct Case {
        double recorded;  // < 0: no record
        float time;
        bool tag;
        bool medal;
    };
    const Case cases[] = {
        {40, 44, false, true}, {40, 50, false, false}, {40, 40, true, true},
        {45, 45, true, true},  {30, 46, false, false}, {-1, 60, true, false},
    };
    for (const Case& c : cases) {
        player().ClearHistory.clear();
        if (c.recorded >= 0) {
            Record(2, 3, c.recorded);
        }
        // Sounds from earlier cases are still in the count, so only the difference is checked.
        const int soundsBefore = GoldTagSounds();
        manager->ShowStageClear(2, 3, c.time);
        EXPECT_EQ(TextAt("Root/StageName"), "World 2") << "numbered as the game screen does";
        EXPECT_EQ(TextAt("Root/StageNum"), "3/15");
        EXPECT_EQ(TextAt("Root/TimeRecord/Best"),
                  TimeRecordLabel::FormatTime(c.recorded < 0 ? 0 : c.recorded));
        // A medal that follows a tag must still be hidden at 0.55 s, while a medal without a tag
        // is already up.
        Seconds(0.55);
        EXPECT_EQ(popup->newTag->activeSelf(), c.tag) << c.recorded << " / " << c.time;
        EXPECT_EQ(popup->goldMedal->activeSelf(), c.medal && !c.tag)
            << "without a tag the medal comes at 0.5 s: " << c.recorded << " / " << c.time;
        // This brings the clock to 1.65 s, past the later of the two medal times.
        Seconds(1.1);
        EXPECT_EQ(popup->goldMedal->activeSelf(), c.medal) << c.recorded << " / " << c.time;
        EXPECT_EQ(GoldTagSounds() - soundsBefore, (c.tag ? 1 : 0) + (c.medal ? 1 : 0));
        // Closes the popup and lets the fade finish, so that the next case starts from a closed
        // popup.
        manager->HidePopup<StageClear>();
        Seconds(1);
    }
}

// A play that missed the medal tells the player the time to beat; one that earned it does not.
TEST_F(StageClearTest, TheGoldenTimeShowsWhereTheMedalWasMissed) {
    struct Case {
        float time;
        bool goldTimeShown;
    };
    // The times 45 and 46 sit on either side of the limit. Each play is also its own record, so
    // the tag appears and the medal would come at 1.5 s.
    for (const Case c : {Case{50, true}, Case{45, false}, Case{20, false}, Case{46, true}}) {
        player().ClearHistory.clear();
        Record(1, 2, c.time);
        manager->ShowStageClear(1, 2, c.time);
        EXPECT_FALSE(Shown("Root/GoldTime")) << "not before the medal would have come";
        // Waits past 1.5 s, when it is settled whether the medal comes.
        Seconds(1.7);
        EXPECT_EQ(Shown("Root/GoldTime"), c.goldTimeShown) << c.time;
        // The golden time and the medal exclude each other, so exactly one of them is visible by
        // now.
        EXPECT_EQ(Shown("Root/GoldTime"), !popup->goldMedal->activeSelf()) << c.time;
        if (c.goldTimeShown) {
            EXPECT_EQ(TextAt("Root/GoldTime"), "Gold 00:45");
        }
        manager->HidePopup<StageClear>();
        Seconds(1);
    }
}

TEST_F(StageClearTest, AStageMissingFromTheCatalogueEarnsNoMedal) {
    // The catalogue ends at world 2. One second would beat the golden time of the stages that do
    // exist, so only the absent entry can hold the medal back. The tag still comes, because there
    // is no record to beat.
    manager->ShowStageClear(5, 1, 1);
    Seconds(2);
    EXPECT_TRUE(popup->newTag->activeSelf());
    EXPECT_FALSE(popup->goldMedal->activeSelf());
}

TEST_F(StageClearTest, TheNextStageButtonIsOffOnlyOnTheLastStageOfTheGame) {
    struct Case {
        int world;
        int stage;
        bool pressable;
    };
    // Stage 1-15 is the last of its world, yet world 2 follows it, so the button stays on. Only
    // 2-15 has nothing after it.
    for (const Case& c : {Case{2, 15, false}, Case{1, 15, true}, Case{2, 14, true}}) {
        // Init alone sets the button state, so the popup need not be opened and no time has to
        // pass.
        popup->Init(c.world, c.stage, 30);
        auto* button = popup->node()->Find("Root/NextStage")->GetComponent<Button>();
        EXPECT_EQ(button->interactable, c.pressable) << c.world << "-" << c.stage;
        EXPECT_FALSE(Shown("Root/NextStage/2"));
    }
}

TEST_F(StageClearTest, TheGameWideMarksNeedEveryStageClearedAndEveryOneAtGoldForTheCrown) {
    struct Case {
        const char* what;
        double everyStageTime;
        bool dropLastRecord;
        bool slowFirstStage;
        bool allCleared;
        bool goldClear;
    };
    // A time equal to the golden time still counts as gold. The other rows use 10 s, so a lost
    // mark can come only from the dropped record or the slow one.
    const Case cases[] = {
        {"all at gold", kGoldenTime, false, false, true, true},
        {"one stage missing", 10, true, false, false, false},
        {"one stage slower than gold", 10, false, true, true, false},
    };
    // With an empty history both marks must be hidden.
    popup->Init(1, 1, 30);
    EXPECT_FALSE(Shown("Root/AllCleared"));
    EXPECT_FALSE(Shown("Root/GoldClear"));
    for (const Case& c : cases) {
        player().ClearHistory.clear();
        RecordEveryStage(c.everyStageTime);
        if (c.dropLastRecord) {
            // Removes stage 2-15, leaving 29 of 30 stages cleared.
            player().ClearHistory.pop_back();
        }
        if (c.slowFirstStage) {
            // Stage 1-1 becomes 46 s: still cleared, but one second too slow for gold.
            player().ClearHistory.front().clearedTime = kGoldenTime + 1;
        }
        popup->Init(1, 1, 30);
        EXPECT_EQ(Shown("Root/AllCleared"), c.allCleared) << c.what;
        EXPECT_EQ(Shown("Root/GoldClear"), c.goldClear) << c.what;
    }
}

TEST_F(StageClearTest, ReplayAndNextStageActOnceUntilTheNextInit) {
    int replays = 0;
    int nexts = 0;
    // The actions are set after the popup is shown and stay set when it is shown again:
    // onNextStage is not assigned a second time below.
    manager->ShowStageClear(1, 2, 30);
    popup->onReplay = [&replays] { ++replays; };
    popup->onNextStage = [&nexts] { ++nexts; };
    Seconds(0.6);
    TapButton(popup, "Root/Replay");
    TapButton(popup, "Root/Replay");
    // Replay and next stage share one lock, so a press on either blocks the other as well.
    popup->NextStage();
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(nexts, 0);
    EXPECT_TRUE(popup->IsBusy());
    Seconds(0.4);
    EXPECT_FALSE(IsOpen(popup));

    // Showing the popup again releases the lock, and the next press counts.
    manager->ShowStageClear(1, 2, 30);
    EXPECT_FALSE(popup->IsBusy());
    popup->NextStage();
    EXPECT_EQ(nexts, 1);

    // No time has run since NextStage, so the popup is shown again before its closing fade could
    // finish, and it must still take a press.
    manager->ShowStageClear(1, 2, 30);
    popup->onReplay = nullptr;
    popup->Replay();
    Seconds(0.4);
    EXPECT_FALSE(IsOpen(popup)) << "an unset action only closes the popup";
}

TEST_F(StageClearTest, TheStagesButtonShowsOnlyWhenThereIsANavigatorToOpen) {
    manager->ShowStageClear(1, 2, 30);
    EXPECT_TRUE(popup->node()->Find("Root/Stages")->activeSelf());
    popup->Hide();
    Seconds(1);
    // The button's visibility is settled when the popup is shown, so the popup is closed first and
    // then shown again without a navigator.
    manager->stageNavigator = nullptr;
    manager->ShowStageClear(1, 2, 30);
    EXPECT_FALSE(popup->node()->Find("Root/Stages")->activeSelf());
}

TEST_F(StageClearTest, TheStagesButtonOpensTheNavigatorOverThePopup) {
    manager->ShowStageClear(1, 2, 30);
    Seconds(0.6);
    TapButton(popup, "Root/Stages");
    EXPECT_EQ(manager->CurrentPopup(), navigator);
    // Closing the navigator must uncover the clear popup again, not close both.
    navigator->OnClickBack();
    Seconds(1);
    EXPECT_EQ(manager->CurrentPopup(), popup);
    EXPECT_TRUE(IsOpen(popup));
}

// Replay or next stage has already set up a stage while the popup fades out; a navigator opened
// from it then would stand over that stage's start, and a stage picked there would be lost.
TEST_F(StageClearTest, TheStagesButtonOpensNothingOnceReplayOrNextStageWasPressed) {
    for (const char* pressed : {"Root/Replay", "Root/NextStage"}) {
        manager->ShowStageClear(1, 2, 30);
        Seconds(0.6);
        TapButton(popup, pressed);
        // The popup is still fading out here, so its buttons can still be tapped.
        TapButton(popup, "Root/Stages");
        EXPECT_NE(manager->CurrentPopup(), navigator) << "after " << pressed;
        // Waiting out the fade also catches a navigator that would open late.
        Seconds(1);
        EXPECT_FALSE(IsOpen(navigator)) << "after " << pressed;
        EXPECT_FALSE(IsOpen(popup)) << "after " << pressed;
    }
}

// The player is told the truth about a save that failed, in the clear popup and the quit popup,
// and the next save that works takes the notice back.
TEST_F(StageClearTest, AFailedSaveIsShownUntilASaveWorksAgain) {
    // Looks the text up on each call, so it gives the wording of the moment, including after a
    // change of language.
    auto quitMessage = [this] {
        return manager->quitPopup->node()->Find("Root/Message")->GetComponent<Text>()->text;
    };
    auto showBoth = [this] {
        manager->ShowStageClear(1, 1, 30);
        manager->ShowQuitPopup();
        Seconds(1);
    };
    // Closes in the reverse order of opening, the quit popup on top first.
    auto hideBoth = [this] {
        manager->quitPopup->Hide();
        popup->Hide();
        Seconds(1);
    };
    showBoth();
    EXPECT_FALSE(Shown("Root/SaveFailed")) << "nothing failed yet";
    EXPECT_EQ(quitMessage(), "Your progress is saved.");
    hideBoth();

    // A folder that bears the save file's name makes writing that file impossible. ClearStage
    // throws, yet the failure must be remembered for the popups.
    std::filesystem::create_directory(storage->File("user.dat"));
    EXPECT_THROW(player().ClearStage(1, 1, 30, main->MaxWorld(), true), std::runtime_error);
    showBoth();
    EXPECT_TRUE(Shown("Root/SaveFailed"));
    EXPECT_EQ(TextAt("Root/SaveFailed"), "Progress could not be saved.");
    EXPECT_EQ(quitMessage(), "Your latest progress could not be saved.");
    // The open popup must change its wording at once, with no time run in between. The language is
    // kept in a shared instance, so it is set back to English for the checks that follow.
    Localization::instance().SetCurrentLanguage("Deutsch");
    EXPECT_EQ(quitMessage(), "Dein letzter Fortschritt konnte nicht gespeichert werden.");
    Localization::instance().SetCurrentLanguage("English");
    hideBoth();

    std::filesystem::remove(storage->File("user.dat"));
    // Clearing a different stage is enough: the notice is about the latest save, not about the
    // stage whose save failed.
    player().ClearStage(1, 2, 30, main->MaxWorld(), true);
    showBoth();
    EXPECT_FALSE(Shown("Root/SaveFailed"));
    EXPECT_EQ(quitMessage(), "Your progress is saved.");
}

// A browser's storage answers after the write: a refusal that comes while the popups are open
// shows at once.
class RefusingKeeper : public Files::Keeper {
  public:
    // Switched by the test to play the storage's late answer.
    bool refused = false;
    // Accepts the write without an answer, so a refusal shows only through Refused.
    void Keep(const std::string&) override {}
    bool Refused(const std::string&) const override { return refused; }
    bool Usable() const override { return true; }
};

TEST_F(StageClearTest, ARefusalThatComesWhileThePopupsAreOpenShows) {
    RefusingKeeper keeper;
    // The keeper is installed before the save, so that this save is the one refused later.
    // SetKeeper takes the address of a local object, so it must be set back to null before the
    // test returns.
    Files::SetKeeper(&keeper);
    player().ClearStage(1, 1, 30, main->MaxWorld(), true);
    manager->ShowStageClear(1, 1, 30);
    manager->ShowQuitPopup();
    Seconds(1);
    // The pointer is held across the refusal, so the check proves that the open popup's own text
    // changes, without reopening.
    const Text* quitMessage =
        manager->quitPopup->node()->Find("Root/Message")->GetComponent<Text>();
    EXPECT_FALSE(Shown("Root/SaveFailed"));

    keeper.refused = true;
    // One frame is all the popups get to notice the refusal.
    Frames(1);
    EXPECT_TRUE(Shown("Root/SaveFailed"));
    EXPECT_EQ(quitMessage->text, "Your latest progress could not be saved.");
    Files::SetKeeper(nullptr);
}

}  // namespace
}  // namespace velmora::testing
