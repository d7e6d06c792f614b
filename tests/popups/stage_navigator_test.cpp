/*
 * Drives the stage navigator over a running game screen: what its world and stage pages show,
 * which presses it takes, and how a choice starts a stage. Start must come first in each fixture
 * test, because it loads the catalogue, sets the player's progress and builds the popup layer and
 * the game screen. The tests then open the navigator, tap items at their screen position or call
 * its handlers directly, let time run, and read nodes, sounds, tweens and the stage in play.
 * Progress and the stage in play are set separately, since the navigator marks both.
 */
#include "popups/StageNavigator.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/StageCatalogue.h"
#include "platform/core/Files.h"
#include "play/GameManagerFixture.h"
#include "progress/CalendarDay.h"

namespace velmora::testing {
namespace {

// The real navigator of the popup layer over the game screen, with the player's progress set to a
// chosen current stage (every stage before it cleared in 75 seconds, at most golden time 30 for
// the tiny stages, so none earns the gold mark unless told).
class StageNavigatorTest : public GameManagerFixture {
  protected:
    // Progress is activeWorld and stage; the stage in play may be an earlier one. Start(8, 3, 5,
    // 1, 4) records 15 + 15 + 4 = 34 clears and puts stage 1-4 on the board. An activeWorld one
    // past the last world stands for a finished game.
    void Start(int worlds, int activeWorld, int stage, int inPlayWorld, int inPlayStage) {
        LoadStages(Worlds(worlds));
        Player& record = player();
        record.activeWorld = activeWorld;
        record.stage = stage;
        for (int w = 1; w <= worlds; ++w) {
            for (int s = 1; s <= STAGES_PER_WORLD; ++s) {
                if (w < activeWorld || (w == activeWorld && s < stage)) {
                    record.ClearHistory.push_back({w, s, 75});
                }
            }
        }
        // The popup layer must exist before the game screen, which is handed
        // PopupManager::instance() below.
        popups =
            BuildPopupLayer(*engine->root().CreateChild("LayerPanel"), MainManager::instance());
        navigator = dynamic_cast<StageNavigator*>(popups->stageNavigator);
        ASSERT_NE(navigator, nullptr);
        // Set before the game screen is built, so that the screen comes up with this stage.
        GameManager::CurrentWorld = inPlayWorld;
        GameManager::CurrentStage = inPlayStage;
        manager = BuildStageScreen(*engine->root().CreateChild("GameScreen"),
                                   MainManager::instance(), PopupManager::instance());
        Frames(1);
    }

    // Opens through the popup layer and waits until the opening animation is over. Tests that need
    // the game screen to handle the choice call manager->ShowNavigation instead.
    void Open() {
        popups->ShowNavigation();
        Seconds(0.6);
    }

    // World items are named by their number padded to five digits, such as 00003.
    Node* WorldItem(int world) const {
        char name[8];
        std::snprintf(name, sizeof name, "%05d", world);
        return navigator->worlds->node()->Find(name);
    }
    // Stage items carry two digits, such as 07, numbered within the world on show.
    Node* StageItem(int stage) const {
        char name[4];
        std::snprintf(name, sizeof name, "%02d", stage);
        return navigator->stages->node()->Find(name);
    }
    // Taps aim at the middle of the item as it lies on the screen, so they go through the normal
    // input path instead of calling a handler.
    static Vec2 CentreOf(const Node* node) {
        Rect r = UIScreenRect(node);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // Joins the names of all visible state marks, so an item showing two at once gives
    // "cleared+current" and fails a comparison with either. A mark the item lacks counts as
    // hidden.
    static std::string ShownState(const Node* item) {
        std::string shown;
        for (const char* state : {"cleared", "current", "locked", "unavailable"}) {
            if (const Node* child = item->Find(state); child && child->activeSelf()) {
                shown += shown.empty() ? state : std::string("+") + state;
            }
        }
        return shown.empty() ? "none" : shown;
    }
    static std::string TextAt(const Node* node, const char* path) {
        return node->Find(path)->GetComponent<Text>()->text;
    }
    static bool Shown(const Node* node, const char* path) { return node->Find(path)->activeSelf(); }
    // The navigator holds a selected world only while its stages are shown, which makes this the
    // test for the current page.
    bool OnStagePage() const { return navigator->selectedWorld.get() != nullptr; }
    bool IsOpen() const { return navigator->node()->activeSelf(); }
    void TapItem(Node* item) { Tap(CentreOf(item)); }
    // Long enough for a page switch: the world page fades at 0.8 speed.
    void AfterSwitch() { Seconds(navigator->animationTime / 0.8 + 0.1); }

    // Null until Start has found it, so the helpers above work only after Start.
    StageNavigator* navigator = nullptr;
};

TEST_F(StageNavigatorTest, WorldItemsShowTheirStateAroundTheCurrentStage) {
    // The navigator opens on the stage page, so these world items are read while their page is
    // hidden. That works because each node's own active flag is checked.
    Start(8, 3, 5, 3, 5);
    Open();
    struct Case {
        int world;
        const char* state;
    };
    // The two worlds after the current one are locked, and those further on are unavailable.
    const Case cases[] = {{1, "cleared"},     {2, "cleared"},    {3, "current"},
                          {4, "locked"},      {5, "locked"},     {6, "unavailable"},
                          {7, "unavailable"}, {8, "unavailable"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        Node* item = WorldItem(c.world);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(ShownState(item), c.state);
        // Each state has its own number label, so the label is read under the mark that is
        // visible.
        EXPECT_EQ(TextAt(item, std::string(c.state).append("/no").c_str()),
                  std::to_string(c.world));
    }
    EXPECT_EQ(TextAt(WorldItem(3), "current/stages"), "(5/15)");
    // The child named 1 marks the world in play, here world 3.
    EXPECT_TRUE(Shown(WorldItem(3), "current/1"));
    EXPECT_FALSE(Shown(WorldItem(1), "cleared/1"));
    EXPECT_EQ(TextAt(navigator->node(), "root/worlds/record"), "Worlds open 3/8");
}

// Three worlds open and world 1 in play: the stage page of world 1 must not read "World 3/8".
TEST_F(StageNavigatorTest, TheHeaderNamesTheWorldShownOrCountsTheOpenWorlds) {
    Start(8, 3, 5, 1, 4);
    Open();
    ASSERT_TRUE(OnStagePage());
    Node* worldsHeader = navigator->node()->Find("root/worlds");
    Node* stagesHeader = navigator->node()->Find("root/stages");
    // Both header nodes are told apart by their opacity, so visibility is read from alpha and not
    // from the active flag.
    auto alpha = [](Node* header) { return header->GetComponent<GroupOpacity>()->alpha; };
    EXPECT_EQ(TextAt(navigator->node(), "root/stages/no"), "World 1");
    EXPECT_FLOAT_EQ(alpha(stagesHeader), 1);
    EXPECT_FLOAT_EQ(alpha(worldsHeader), 0) << "the open count is not shown over the stage page";

    navigator->GoBack();
    Seconds(1);
    ASSERT_FALSE(OnStagePage());
    EXPECT_EQ(TextAt(navigator->node(), "root/worlds/record"), "Worlds open 3/8");
    EXPECT_FLOAT_EQ(alpha(worldsHeader), 1);
    EXPECT_FLOAT_EQ(alpha(stagesHeader), 0);

    Tap(CentreOf(WorldItem(2)));
    Seconds(1);
    ASSERT_TRUE(OnStagePage());
    EXPECT_EQ(TextAt(navigator->node(), "root/stages/no"), "World 2");
    // Stage 2-1 is the sixteenth of the game but must read 1.
    EXPECT_EQ(TextAt(StageItem(1), "cleared/no"), "1") << "numbered within the world";
}

// Each open world counts its gold medals: best times at or under the golden time of 30 s.
TEST_F(StageNavigatorTest, OpenWorldsShowTheirGoldCount) {
    Start(8, 3, 5, 3, 5);
    // World 1 gets 10, 30 and 0 s, which count, and 31 s, which does not: 3 golds. World 3 gets
    // one with 12 s, and world 2 keeps its 75 s times and has none.
    const std::vector<std::array<int, 3>> records = {
        {1, 1, 10}, {1, 2, 30}, {1, 7, 31}, {1, 15, 0}, {3, 2, 12}};
    for (const auto& [world, stage, seconds] : records) {
        for (ClearHistory& record : player().ClearHistory) {
            // Changes the records that Start made instead of adding new ones, so each stage keeps
            // a single time.
            if (record.world == world && record.stage == stage) {
                record.clearedTime = seconds;
            }
        }
    }
    Open();
    navigator->GoBack();
    AfterSwitch();

    const struct {
        int world;
        const char* golds;  // none: not shown
    } cases[] = {{1, "3/15"}, {2, "0/15"}, {3, "1/15"}, {4, nullptr}, {6, nullptr}};
    // Worlds 4 and 6 are not open, so they show no count at all, not even 0/15.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        Node* item = WorldItem(c.world);
        EXPECT_EQ(Shown(item, "golds"), c.golds != nullptr);
        if (c.golds) {
            EXPECT_EQ(TextAt(item, "golds/count"), c.golds);
        }
    }
}

TEST_F(StageNavigatorTest, StageItemsOfTheCurrentWorldShowTimesTheCurrentOneAndTheLockedOnes) {
    // The current stage is 3-5 while 3-2 is in play, so the marker and the current state fall on
    // different items.
    Start(8, 3, 5, 3, 2);
    for (ClearHistory& record : player().ClearHistory) {
        if (record.world == 3 && record.stage == 4) {
            record.clearedTime = 0;
        }
    }
    Open();
    ASSERT_TRUE(OnStagePage());
    EXPECT_EQ(TextAt(navigator->node(), "root/stages/no"), "World 3");
    for (int s = 1; s <= STAGES_PER_WORLD; ++s) {
        SCOPED_TRACE(s);
        const char* expected = s < 5 ? "cleared" : s == 5 ? "current" : "locked";
        EXPECT_EQ(ShownState(StageItem(s)), expected);
        // The number under the cleared mark is filled in for every item, even where that mark is
        // hidden.
        EXPECT_EQ(TextAt(StageItem(s), "cleared/no"), std::to_string(s));
    }
    EXPECT_EQ(TextAt(StageItem(1), "cleared/record"), "01:15");
    // The child named 2 is the gold mark; 75 s is well over the golden time of 30 s.
    EXPECT_FALSE(Shown(StageItem(1), "cleared/2"));
    // A record of 0 s is at or under any golden time.
    EXPECT_EQ(TextAt(StageItem(4), "cleared/record"), "00:00");
    EXPECT_TRUE(Shown(StageItem(4), "cleared/2"));
    // The stage in play carries the marker; the current stage does not, being not in play.
    EXPECT_TRUE(Shown(StageItem(2), "cleared/1"));
    EXPECT_FALSE(Shown(StageItem(1), "cleared/1"));
    EXPECT_FALSE(Shown(StageItem(5), "current/1"));
    EXPECT_FALSE(Shown(StageItem(6), "locked/2"));
}

TEST_F(StageNavigatorTest, AfterTheLastStageEverythingShowsClearedAndTheCueHasNoTarget) {
    // World 4 does not exist: progress stands just past the end, with all 45 stages cleared.
    Start(3, 4, 1, 3, 15);
    Open();
    for (int w = 1; w <= 3; ++w) {
        EXPECT_EQ(ShownState(WorldItem(w)), "cleared") << w;
    }
    // The open count stops at the number of worlds and does not read 4/3.
    EXPECT_EQ(TextAt(navigator->node(), "root/worlds/record"), "Worlds open 3/3");
    ASSERT_TRUE(OnStagePage());
    for (int s = 1; s <= STAGES_PER_WORLD; ++s) {
        EXPECT_EQ(ShownState(StageItem(s)), "cleared") << s;
    }
    Seconds(3);
    // With no current stage left, no item may be twitching.
    for (int s = 1; s <= STAGES_PER_WORLD; ++s) {
        EXPECT_EQ(TweenService::Current().CountFor(StageItem(s)), 0) << s;
    }
}

TEST_F(StageNavigatorTest, TheCueTwitchesTheCurrentStageEveryFewSeconds) {
    Start(3, 2, 4, 2, 4);
    Open();
    Node* current = StageItem(4);
    // Open has already used 0.6 s, so the three looks fall about 1.1, 1.7 and 2.6 s after opening:
    // during the first shake, between shakes, and during the second.
    Seconds(0.5);
    EXPECT_GT(TweenService::Current().CountFor(current), 0);
    Seconds(0.6);  // the shake has ended; the next one comes 1.43 s after the first
    EXPECT_EQ(TweenService::Current().CountFor(current), 0);
    Seconds(0.9);
    EXPECT_GT(TweenService::Current().CountFor(current), 0);
}

TEST_F(StageNavigatorTest, OpensOnTheStagePageOfTheWorldInPlayScrolledToItWithoutSound) {
    struct Case {
        int worlds;
        int inPlay;
        float scroll;
    };
    // Fifteen worlds make a list taller than the view; a single one must not divide by zero.
    for (const Case c : {Case{15, 2, 1 - 1.0f / 14}, Case{15, 15, 0}, Case{1, 1, 1}}) {
        SCOPED_TRACE(c.worlds * 10 + c.inPlay);
        // Each case needs a fresh engine and interface, because Start builds whole new screens.
        RestartWithScreen({720, 1280});
        InstallUI(*engine);
        Start(c.worlds, c.worlds, 1, c.inPlay, 1);
        // Counted before opening, so that only a sound made by the opening would show.
        const int navigationSounds = Plays(SFX::Navigation);
        Open();
        EXPECT_TRUE(OnStagePage());
        EXPECT_EQ(navigator->selectedWorldNo, c.inPlay);
        EXPECT_FALSE(navigator->worlds->node()->parent()->activeSelf());
        EXPECT_TRUE(navigator->stages->node()->parent()->activeSelf());
        // AfterSwitch depends on this value: 0.38 / 0.8 + 0.1 gives a wait of about 0.58 s.
        EXPECT_FLOAT_EQ(navigator->animationTime, 0.38f);
        EXPECT_EQ(Plays(SFX::Navigation), navigationSounds);
        EXPECT_TRUE(platform->vibrations.empty());
        EXPECT_EQ(navigator->scrollRect->content.get(), navigator->stages.get());
        // The scroll view now holds the stage list. Pointing it at the world list lets the test
        // read the position that list was given on opening.
        navigator->scrollRect->content = navigator->worlds;
        if (c.worlds > 1) {
            EXPECT_NEAR(navigator->scrollRect->verticalNormalizedPosition(), c.scroll, 1e-4);
        } else {
            // A single world leaves nothing to scroll, so the list must simply sit at its origin.
            EXPECT_EQ(navigator->worlds->anchoredPosition.y, 0);
        }
    }
}

TEST_F(StageNavigatorTest, RefusedPressesPlayCancelAndShakeOnceWhileShaking) {
    Start(8, 3, 5, 3, 5);
    Open();
    // A locked stage of the current world.
    Node* locked = StageItem(6);
    const Vec3 before = locked->localPosition;
    const int cancels = Plays(SFX::Cancel);
    // Each refused press plays the cancel sound, but a second press during the shake must not
    // stack another tween on the item.
    TapItem(locked);
    Frames(2);
    EXPECT_EQ(Plays(SFX::Cancel), cancels + 1);
    EXPECT_EQ(TweenService::Current().CountFor(locked), 1);
    TapItem(locked);
    Frames(2);
    EXPECT_EQ(Plays(SFX::Cancel), cancels + 2);
    EXPECT_EQ(TweenService::Current().CountFor(locked), 1);
    Seconds(0.6);
    // The shake must end where it began, or repeated presses would move the item away.
    EXPECT_FLOAT_EQ(locked->localPosition.x, before.x);

    // A locked world, on the world page.
    navigator->GoBack();
    AfterSwitch();
    ASSERT_FALSE(OnStagePage());
    Node* world = WorldItem(4);
    TapItem(world);
    Frames(2);
    // Four and not three, because going back to the world page played the cancel sound once as
    // well.
    EXPECT_EQ(Plays(SFX::Cancel), cancels + 4);
    EXPECT_EQ(TweenService::Current().CountFor(world), 1);
    TapItem(world);
    Frames(2);
    EXPECT_EQ(Plays(SFX::Cancel), cancels + 5);
    EXPECT_EQ(TweenService::Current().CountFor(world), 1);
    EXPECT_FALSE(OnStagePage());
    EXPECT_EQ(Plays(SFX::Babo2), 0);
}

TEST_F(StageNavigatorTest, PressesDuringASwitchOrAfterAChoiceDoNothing) {
    Start(8, 3, 5, 3, 5);
    Open();
    navigator->GoBack();
    // A few frames leave the switch under way, as it takes far longer than that.
    Frames(3);
    // Mid-switch: the press on an open world is dropped.
    const int babo = Plays(SFX::Babo1);
    // Called directly, so the navigator itself has to turn the press down. World 2 is open and
    // would be accepted at any other time.
    navigator->OnClickWorld(WorldItem(2));
    EXPECT_EQ(Plays(SFX::Babo1), babo);
    AfterSwitch();
    // The dropped press must not be kept and carried out when the switch ends.
    EXPECT_FALSE(OnStagePage());

    TapItem(WorldItem(2));
    Frames(2);
    EXPECT_EQ(Plays(SFX::Babo1), babo + 1);
    AfterSwitch();
    ASSERT_TRUE(OnStagePage());
    EXPECT_EQ(navigator->selectedWorldNo, 2);
    TapItem(StageItem(7));
    Frames(2);
    EXPECT_EQ(Plays(SFX::Babo2), 1);
    const int cancels = Plays(SFX::Cancel);
    // Both stages are cleared and could be chosen, so only the choice already made blocks them.
    // The presses are silent, with neither the accepting nor the refusing sound.
    navigator->OnClickStage(StageItem(8));
    navigator->OnClickStage(StageItem(6));
    EXPECT_EQ(Plays(SFX::Babo2), 1);
    EXPECT_EQ(Plays(SFX::Cancel), cancels);
}

TEST_F(StageNavigatorTest, TheBackKeyClosesOnEitherPageAndTheHeaderButtonReturnsToTheWorlds) {
    Start(8, 3, 5, 3, 5);
    UntilPlaying();
    // The first round closes from the stage page, and the second goes back to the worlds first.
    for (bool fromStagePage : {true, false}) {
        SCOPED_TRACE(fromStagePage);
        Open();
        ASSERT_TRUE(OnStagePage());
        if (!fromStagePage) {
            // The button in the header only changes the page, while the back key closes the
            // navigator from either one.
            Tap(CentreOf(navigator->node()->Find("root/stages/back")));
            AfterSwitch();
            ASSERT_FALSE(OnStagePage());
            EXPECT_TRUE(IsOpen());
            EXPECT_TRUE(navigator->worlds->node()->parent()->activeSelf());
            EXPECT_FALSE(navigator->stages->node()->parent()->activeSelf());
        }
        platform->Back();
        Seconds(0.5);
        EXPECT_FALSE(IsOpen());
        EXPECT_EQ(popups->CurrentPopup(), nullptr);
        // Leaves the popup layer time to settle before the navigator is opened again.
        Seconds(1);
    }
}

TEST_F(StageNavigatorTest, AStageChosenFromTheGameScreenStartsAfterTheCharacterLands) {
    // Stage 1-3 is in play and progress stands at 2-4, so every stage of world 1 can be chosen.
    Start(3, 2, 4, 1, 3);
    UntilPlaying();
    manager->ShowNavigation();
    Seconds(0.6);
    ASSERT_TRUE(OnStagePage());
    navigator->GoBack();
    AfterSwitch();
    TapItem(WorldItem(1));
    AfterSwitch();
    TapItem(StageItem(2));
    Frames(2);
    // The landing character is added beside the navigator, under the same parent, and not inside
    // it.
    EXPECT_NE(navigator->node()->parent()->Find("spine"), nullptr);
    // The board must still hold stage 3 at about 1.3 s after the tap and have changed to stage 2
    // by about 1.6 s.
    Seconds(1.3);
    EXPECT_EQ(GameManager::CurrentStage, 3);
    Seconds(0.3);
    EXPECT_EQ(GameManager::CurrentWorld, 1);
    EXPECT_EQ(GameManager::CurrentStage, 2);
    EXPECT_EQ(Status(), BoardStatus::WaitingToStart);
    // Gives the navigator time to close and the new stage time to go from waiting to playing.
    Seconds(3);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(Status(), BoardStatus::Playing);
    // The character has faded and gone.
    EXPECT_EQ(navigator->node()->parent()->Find("spine"), nullptr);
}

struct CloseRequest {
    // Becomes the last part of the test's name, for which GoogleTest accepts only letters, digits
    // and underscores.
    const char* name;
    // Takes both the platform and the navigator, as the back key comes from the platform and the
    // other requests are calls on the navigator.
    std::function<void(HeadlessPlatform&, StageNavigator&)> press;
};

class StageNavigatorChoiceTest : public StageNavigatorTest,
                                 public ::testing::WithParamInterface<CloseRequest> {};

// The choice is the last word: back, the dim or the close button pressed while the character
// lands neither close the navigator nor lose the stage.
TEST_P(StageNavigatorChoiceTest, AChosenStageStartsEvenIfTheNavigatorIsAskedToCloseMeanwhile) {
    Start(3, 2, 4, 1, 3);
    UntilPlaying();
    manager->ShowNavigation();
    Seconds(0.6);
    ASSERT_TRUE(OnStagePage());
    TapItem(StageItem(2));
    // Half a second is well inside the landing, before the chosen stage starts.
    Seconds(0.5);
    const int cancels = Plays(SFX::Cancel);
    GetParam().press(*platform, *navigator);
    Seconds(0.5);
    EXPECT_TRUE(IsOpen()) << "the navigator waits for its own start";
    // A request that is turned down must also be silent.
    EXPECT_EQ(Plays(SFX::Cancel), cancels);
    // Now about 2 s after the choice, past the moment the stage starts.
    Seconds(1);
    EXPECT_EQ(GameManager::CurrentWorld, 1);
    EXPECT_EQ(GameManager::CurrentStage, 2);
    Seconds(3);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(Status(), BoardStatus::Playing);
}

// Runs the same test once for each way of asking to close.
INSTANTIATE_TEST_SUITE_P(
    Presses, StageNavigatorChoiceTest,
    ::testing::Values(
        CloseRequest{"BackKey", [](HeadlessPlatform& p, StageNavigator&) { p.Back(); }},
        CloseRequest{"Dim", [](HeadlessPlatform&, StageNavigator& n) { n.OnClickBack(); }},
        CloseRequest{"CloseButton",
                     [](HeadlessPlatform&, StageNavigator& n) { n.OnClickClose(); }}),
    [](const ::testing::TestParamInfo<CloseRequest>& info) { return info.param.name; });

// A closing navigator takes no choice: its start would die with it, and the character would land
// on the game screen for nothing.
TEST_F(StageNavigatorTest, AStagePressedWhileTheNavigatorClosesIsIgnored) {
    Start(3, 2, 4, 1, 3);
    UntilPlaying();
    manager->ShowNavigation();
    Seconds(0.6);
    ASSERT_TRUE(OnStagePage());
    // The close comes before the choice here, so the close wins, the reverse of the test above.
    navigator->OnClickClose();
    Seconds(0.1);
    ASSERT_TRUE(IsOpen()) << "still fading out";
    TapItem(StageItem(2));
    EXPECT_EQ(Plays(SFX::Babo2), 0);
    EXPECT_EQ(navigator->node()->parent()->Find("spine"), nullptr);
    // Waits longer than a choice needs to start its stage, so a start that was wrongly accepted
    // would show in the checks below.
    Seconds(3);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(GameManager::CurrentStage, 3);
    EXPECT_EQ(Status(), BoardStatus::Playing);

    // Opening again must lift the block that closing put on presses.
    Open();
    TapItem(StageItem(2));
    EXPECT_EQ(Plays(SFX::Babo2), 1) << "opened again, it takes presses";
}

// The options opened while the character lands would stay over the chosen stage as it starts,
// with its clock running behind them.
TEST_F(StageNavigatorTest, TheOptionsButtonIsIgnoredOnceAStageIsChosen) {
    Start(3, 2, 4, 1, 3);
    UntilPlaying();
    manager->ShowNavigation();
    Seconds(0.6);
    TapItem(StageItem(2));
    Seconds(0.5);
    // The handler is called directly, and the current popup must stay the navigator.
    navigator->OnClickOption();
    Seconds(0.1);
    EXPECT_EQ(popups->CurrentPopup(), navigator);
    // By now the stage has started and the navigator has closed, so an options popup left over the
    // board would show as the current one.
    Seconds(4);
    EXPECT_EQ(popups->CurrentPopup(), nullptr);
    EXPECT_EQ(GameManager::CurrentStage, 2);
    EXPECT_EQ(Status(), BoardStatus::Playing);
}

TEST_F(StageNavigatorTest, AStageChosenOverTheStageClearPopupStartsDirectly) {
    // Stage 1-1 is in play while progress has reached 1-3, so stage 3 can be chosen from the clear
    // popup.
    Start(3, 1, 3, 1, 1);
    UntilPlaying();
    // Ends the play at once, without solving the board, and the wait then gives the clear popup
    // time to open.
    manager->OnStageClear();
    Seconds(1.2);
    ASSERT_TRUE(ClearPopupOpen());
    Tap(CentreOf(popups->stageClear->node()->Find("Root/Stages")));
    Seconds(0.6);
    ASSERT_EQ(popups->CurrentPopup(), navigator);
    // Not assigned by the clear popup: the navigator starts the stage itself.
    navigator->OnSelectStageEvent = nullptr;
    TapItem(StageItem(3));
    Seconds(1.6);
    EXPECT_EQ(GameManager::CurrentStage, 3);
    EXPECT_EQ(Status(), BoardStatus::WaitingToStart);
    // Starting the stage must close the clear popup underneath as well as the navigator.
    EXPECT_FALSE(ClearPopupOpen());
    Seconds(3);
    EXPECT_EQ(popups->CurrentPopup(), nullptr);
    EXPECT_EQ(Status(), BoardStatus::Playing);
}

// The navigator's buttons act on the popup layer and the stage play controller it was given.
TEST_F(StageNavigatorTest, TheOptionsButtonOpensTheOptionsOverTheNavigator) {
    Start(3, 2, 4, 1, 3);
    UntilPlaying();
    // Waits for the opening to finish; no stage has been chosen, so the options button is free to
    // act.
    Open();
    navigator->OnClickOption();
    Seconds(0.6);
    EXPECT_EQ(popups->CurrentPopup(), popups->option);
    EXPECT_TRUE(IsOpen()) << "the navigator stays open under the options";
}

TEST_F(StageNavigatorTest, TheDailyCardPlaysTodaysBoardOnTheControllerInPlay) {
    // The daily file must be in the maps folder before Start loads the catalogue. The value call
    // throws if the source file cannot be read, which fails the test here.
    maps.Write(StageCatalogue::DAILY_FILE_NAME,
               Files::ReadText(DataFolder() + "/" + StageCatalogue::DAILY_FILE_NAME).value());
    Start(3, 2, 4, 1, 3);
    UntilPlaying();
    Open();
    ASSERT_TRUE(navigator->node()->Find("root/worlds/daily")->activeSelf());
    navigator->OnClickDaily();
    // The daily board has to be in play soon after half the delay that kStartAfterChoice sets.
    Seconds(StageNavigator::kStartAfterChoice / 2 + 0.1);
    // Stops the test if no daily board is in play, since the next line reads the day it holds.
    ASSERT_TRUE(manager->dailyDay().has_value());
    EXPECT_EQ(*manager->dailyDay(), CalendarDay::Today());
    Seconds(1);
    EXPECT_FALSE(IsOpen());
}

TEST(StageNavigatorRecordText, WholeMinutesAndSecondsOfTheRoundedSpan) {
    struct Case {
        double seconds;
        const char* text;
    };
    // A span of 59.9996 s must carry over to 01:00 and not read 00:60, while 59.4 s stays at
    // 00:59. Minutes stop at 99 but seconds do not change: 7200 s is 120 minutes and 0 seconds, so
    // it reads 99:00.
    for (const Case c : {Case{75, "01:15"}, Case{0, "00:00"}, Case{59.9996, "01:00"},
                         Case{59.4, "00:59"}, Case{5999, "99:59"}, Case{7200, "99:00"}}) {
        EXPECT_EQ(StageNavigator::RecordText(c.seconds), c.text) << c.seconds;
    }
}

}  // namespace
}  // namespace velmora::testing
