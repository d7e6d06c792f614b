/*
 * Drives the real game scene through its intro on a headless engine and checks when the start
 * button appears, how it reacts to a press and when the game panel takes over. A test first
 * settles the data folder and then calls Build, which fills the pointers that the other helpers
 * read. From there it steps the engine by seconds or frames, taps at screen positions and compares
 * panels, opacity, sound plays and running tweens. The last part repeats the layout checks on
 * several screen shapes, restarting the engine for each one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/MainManager.h"
#include "catalogue/LocalHttpServer.h"
#include "catalogue/MapFiles.h"
#include "intro/IntroManager.h"
#include "platform/core/Node.h"
#include "platform/core/Tween.h"
#include "platform/ui/UI.h"
#include "screens/GameScene.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

// Counts how often the node it sits on is shown.
class ShowCounter : public Behaviour {
  public:
    int shown = 0;
    void OnEnable() override { ++shown; }
};

// The whole game scene over a temporary data folder holding one small map file; pictures and
// sounds come from the generated data folder.
class IntroTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        maps.Write("map.csv.0.txt", MapFileOf(3));
        UseDataFolder(maps.path());
    }

    // Redirects only the maps: `folder` may be a directory or a server's address, while resources
    // still come from DataFolder(). It has to run before Build.
    void UseDataFolder(const std::string& folder) {
        engine->files().SetDataFolder(folder);
        engine->files().SetResourceFolder(DataFolder());
    }

    // Until this has run, `main`, `intro` and `gamePanelShows` are null, so helpers such as
    // StartButton() must not be called earlier.
    MainManager* Build() {
        BuildGameScene(*engine);
        main = MainManager::instance();
        intro = main->introPanel->GetComponentInChildren<IntroManager>();
        gamePanelShows = main->gamePanel->AddComponent<ShowCounter>();
        return main;
    }

    Node* StartButton() const { return intro->startButton.get(); }
    Node* Ring() const { return intro->startButtonOutCircle->node(); }
    float StartButtonAlpha() const { return StartButton()->GetComponent<GroupOpacity>()->alpha; }

    // Taps aim at the middle of the Face child in screen coordinates, so they follow the layout
    // instead of fixed numbers.
    Vec2 StartButtonCentre() const {
        Rect face = UIScreenRect(StartButton()->Find("Face"));
        return {face.x + face.w / 2, face.y + face.h / 2};
    }

    int IntroSoundPlays() const { return PlaysOf("Sound/intro_start."); }

    // The pulse is counted on two targets, the ring's node and its circle component, so a running
    // pulse gives 2 and a stopped one 0.
    int RingTweens() const {
        const TweenService& tweens = engine->tweens();
        return tweens.CountFor(Ring()) + tweens.CountFor(intro->startButtonOutCircle.get());
    }

    // From the start to the moment the button is shown and fully faded in.
    void WaitForStartButton() {
        // The extra frame steps past the exact end of the fade, so the button is no longer on its
        // last faded step.
        Seconds(IntroManager::kStartButtonDelay + IntroManager::kStartButtonFadeIn);
        Frames(1);
    }

    TempFolder maps;
    MainManager* main = nullptr;
    IntroManager* intro = nullptr;
    ShowCounter* gamePanelShows = nullptr;
};

TEST_F(IntroTest, StartButtonStaysHiddenAndDeadForTheFirstSeconds) {
    Build();
    Frames(1);
    Vec2 button = StartButtonCentre();

    Seconds(IntroManager::kStartButtonDelay - 0.1);
    EXPECT_FALSE(StartButton()->activeSelf());
    EXPECT_EQ(StartButtonAlpha(), 0.0f);
    Tap(button);
    // This runs well past the delay, so a tap that had been remembered while the button was hidden
    // would show up now as a sound or an open panel.
    Seconds(3);

    EXPECT_TRUE(StartButton()->activeSelf());
    EXPECT_EQ(IntroSoundPlays(), 0);
    EXPECT_FALSE(main->gamePanel->activeSelf());
    EXPECT_TRUE(intro->isActiveStartButton);
}

TEST_F(IntroTest, StartButtonFadesInAndTheRingPulsesForEver) {
    Build();
    Seconds(IntroManager::kStartButtonDelay);
    Frames(2);
    ASSERT_TRUE(StartButton()->activeSelf());
    EXPECT_GT(StartButtonAlpha(), 0.0f);
    EXPECT_LT(StartButtonAlpha(), 0.5f);

    Seconds(IntroManager::kStartButtonFadeIn);
    EXPECT_FLOAT_EQ(StartButtonAlpha(), 1.0f);

    // Half a pulse in, many pulses later: growing and fading from the start of every loop.
    Seconds(intro->tweenDuration * 10.5 - IntroManager::kStartButtonFadeIn);
    // The fade-in wait is already spent, so subtracting it leaves the ring about 10.5 pulses after
    // the button appeared, which is the middle of a loop.
    EXPECT_GT(Ring()->localScale.x, 1.1f);
    EXPECT_LT(Ring()->localScale.x, intro->tweenScaleEndValue);
    EXPECT_GT(intro->startButtonOutCircle->color.a, 0.0f);
    EXPECT_LT(intro->startButtonOutCircle->color.a, 0.9f);
    EXPECT_EQ(RingTweens(), 2);
}

TEST_F(IntroTest, PressFadesTheButtonOutThenShowsTheGamePanel) {
    Build();
    WaitForStartButton();

    Tap(StartButtonCentre());
    EXPECT_EQ(IntroSoundPlays(), 1);
    EXPECT_FALSE(intro->isActiveStartButton);
    // Stops 0.1 seconds short of the fade's end: neither panel may switch yet and the ring must
    // still pulse.
    Seconds(IntroManager::kStartButtonFadeOut - 0.1);
    EXPECT_GT(StartButtonAlpha(), 0.0f);
    EXPECT_FALSE(main->gamePanel->activeSelf());
    EXPECT_TRUE(main->introPanel->activeSelf());
    EXPECT_EQ(RingTweens(), 2);

    Seconds(0.1);
    Frames(1);
    EXPECT_EQ(StartButtonAlpha(), 0.0f);
    EXPECT_TRUE(main->gamePanel->activeSelf());
    EXPECT_FALSE(main->introPanel->activeSelf());
    EXPECT_EQ(RingTweens(), 0);
}

TEST_F(IntroTest, RingStopsWhereItStoodWhenTheButtonHasFaded) {
    Build();
    WaitForStartButton();
    Seconds(intro->tweenDuration * 0.3);
    intro->ShowGamePanel();
    Seconds(IntroManager::kStartButtonFadeOut);
    Frames(1);
    ASSERT_TRUE(main->gamePanel->activeSelf());
    // Taken after the pulse has stopped, as the values the ring must keep.
    const float scale = Ring()->localScale.x;
    const float alpha = intro->startButtonOutCircle->color.a;

    // Shows the intro again so that a pulse merely paused by the hidden panel would move on and
    // change the values.
    main->introPanel->SetActive(true);
    Seconds(intro->tweenDuration / 2);

    // These bounds prove the ring stopped in mid-pulse; one reset to 1 or run to its end would
    // also stay unchanged.
    EXPECT_GT(scale, 1.0f);
    EXPECT_LT(scale, intro->tweenScaleEndValue);
    EXPECT_EQ(Ring()->localScale.x, scale);
    EXPECT_EQ(intro->startButtonOutCircle->color.a, alpha);
}

TEST_F(IntroTest, OnlyTheFirstPressCounts) {
    Build();
    WaitForStartButton();
    Vec2 button = StartButtonCentre();

    // Repeats the press at three moments: a second tap and a direct call during the fade, then
    // another call once the panel is up.
    Tap(button);
    Tap(button);
    intro->ShowGamePanel();
    Seconds(IntroManager::kStartButtonFadeOut + 1);
    intro->ShowGamePanel();
    Seconds(IntroManager::kStartButtonFadeOut + 1);

    EXPECT_EQ(IntroSoundPlays(), 1);
    EXPECT_EQ(gamePanelShows->shown, 1);
    EXPECT_TRUE(main->gamePanel->activeSelf());
}

// The stage list is served by a local server that holds the first map file back, so the start
// button is pressed while the catalogue is still loading.
TEST_F(IntroTest, PressBeforeTheStagesAreLoadedWaitsForThem) {
    // Optional, so that the test can destroy the server halfway through.
    std::optional<LocalHttpServer> server;
    server.emplace(std::map<std::string, std::string>{}, std::set<std::string>{"/map.csv.0.txt"});
    UseDataFolder(server->url());
    Build();
    WaitForStartButton();
    ASSERT_FALSE(main->IsReady());

    Tap(StartButtonCentre());
    // The fade is long over here, so only the unfinished loading can be keeping the game panel
    // closed.
    Seconds(IntroManager::kStartButtonFadeOut + 2);
    EXPECT_EQ(IntroSoundPlays(), 1);
    EXPECT_FALSE(main->IsReady());
    EXPECT_FALSE(main->gamePanel->activeSelf());

    // Closing the server ends the held request, and with it the loading.
    server.reset();
    // Loading ends in real time, so each frame is followed by a sleep. 600 rounds of 5 ms allow at
    // least 3 seconds, after which the checks below fail instead of the test hanging.
    for (int frame = 0; frame < 600 && !main->gamePanel->activeSelf(); ++frame) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(main->IsReady());
    EXPECT_TRUE(main->Player.has_value());
    EXPECT_TRUE(main->gamePanel->activeSelf());
    EXPECT_FALSE(main->introPanel->activeSelf());
    EXPECT_EQ(gamePanelShows->shown, 1);
}

// A screen size in pixels with the width-or-height match (0 follows the width, 1 the height) and
// the scale factor expected from it.
struct ScreenCase {
    Vec2 screen;
    float match;
    float ratio;
};

// GoogleTest finds this by argument type and uses it to print a case as, say, 1080x1920.
void PrintTo(const ScreenCase& fit, std::ostream* out) {
    *out << fit.screen.x << "x" << fit.screen.y;
}

class IntroScreenFitTest : public IntroTest, public ::testing::WithParamInterface<ScreenCase> {};

std::vector<CanvasScaler*> ScalersUnder(const Ref<Node>& panel) {
    return panel->GetComponentsInChildren<CanvasScaler>();
}

TEST_P(IntroScreenFitTest, EveryCanvasFollowsTheScreenAndTheIntroStaysOnIt) {
    const ScreenCase fit = GetParam();
    // SetUp chose the folders before this restart, so they are set again before Build.
    RestartWithScreen(fit.screen);
    UseDataFolder(maps.path());
    Build();
    Frames(1);

    EXPECT_FLOAT_EQ(main->RESOLUTION_RATIO, fit.ratio);
    ASSERT_FALSE(ScalersUnder(main->introPanel).empty());
    for (CanvasScaler* scaler : ScalersUnder(main->introPanel)) {
        EXPECT_EQ(scaler->matchWidthOrHeight, fit.match);
        EXPECT_FLOAT_EQ(scaler->node()->GetComponent<Canvas>()->ScaleFactor(), fit.ratio);
    }
    // Brings the button on without waiting out its delay, so its face can be measured too.
    intro->EnableStartButton();
    const Rect screen{0, 0, fit.screen.x, fit.screen.y};
    for (const char* name : {"Background", "Title", "Mascot", "StartButton/Face"}) {
        Node* picture = main->introPanel->Find(std::string("IntroScreen/") + name);
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_NE(picture->GetComponent<Image>()->sprite, nullptr) << name;
        Rect rect = UIScreenRect(picture);
        // The far corner is taken one pixel in: a picture 1080 wide starting at 0 has its last
        // pixel at 1079.
        EXPECT_TRUE(screen.Contains({rect.x, rect.y}) &&
                    screen.Contains({rect.x + rect.w - 1, rect.y + rect.h - 1}))
            << name << " leaves the screen";
    }

    // Goes straight to the game panel, without the press and the fade.
    main->ShowGamePanel();
    ASSERT_TRUE(main->gamePanel->activeSelf());
    Node* gameScreen = main->gamePanel->Find("GameScreen");
    ASSERT_NE(gameScreen, nullptr);
    EXPECT_NE(gameScreen->Find("Board/bg")->GetComponent<SpriteRenderer>()->sprite, nullptr);
    ASSERT_FALSE(ScalersUnder(main->gamePanel).empty());
    for (CanvasScaler* scaler : ScalersUnder(main->gamePanel)) {
        EXPECT_EQ(scaler->matchWidthOrHeight, fit.match);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, IntroScreenFitTest,
                         ::testing::Values(ScreenCase{{1080, 1920}, 1, 1.5f},
                                           ScreenCase{{1080, 2400}, 0, 1.5f},
                                           ScreenCase{{1536, 2048}, 1, 1.6f}));

}  // namespace
}  // namespace velmora::testing
