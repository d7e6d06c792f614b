/*
 * Builds the game scene on the fixture's engine and checks how MainManager comes up from there.
 * Building alone wires the panels and the sound manager, and the frames that follow load the
 * stages, then the player, and start the music. Each test therefore writes its map and save files
 * first, builds, runs a few frames and only then looks. The later tests cover the notice on the
 * intro, opening the game panel, what the platform is told about the back key and the screen,
 * pausing, and fitting the panels.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/MainManager.h"
#include "audio/SoundManager.h"
#include "audio/TestClips.h"
#include "catalogue/MapFiles.h"
#include "intro/IntroManager.h"
#include "platform/ui/Canvas.h"
#include "play/GameManager.h"
#include "popups/PopupManager.h"
#include "popups/QuitPopup.h"
#include "screens/GameScene.h"
#include "support/EngineFixture.h"
#include "support/NeverEndingStages.h"
#include "uikit/LocalizedText.h"

namespace velmora::testing {
namespace {

using ::testing::HasSubstr;

// The expected ratios agree with the smaller of width / 720 and height / 1280, and match is 1
// where the height decides and 0 where the width does. For 1536 x 2048 the two are 2.13 and 1.6,
// so the height wins: match 1, ratio 1.6. For 450 x 900 they are 0.625 and 0.70, so the width
// wins: match 0, ratio 0.625.
struct FitCase {
    Vec2 screen;
    float match;
    float ratio;
};

class ScreenFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScreenFitTest, FollowsTheSideThatKeepsTheWholeDesignVisible) {
    EXPECT_FLOAT_EQ(ScreenMatchWidthOrHeight(GetParam().screen), GetParam().match);
    EXPECT_FLOAT_EQ(ScreenResolutionRatio(GetParam().screen), GetParam().ratio);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest,
                         ::testing::Values(FitCase{{1080, 1920}, 1, 1.5f},
                                           FitCase{{1080, 2400}, 0, 1.5f},
                                           FitCase{{1536, 2048}, 1, 1.6f},
                                           FitCase{{720, 1280}, 1, 1.0f},
                                           FitCase{{450, 900}, 0, 0.625f}));

class MainManagerTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The clip has to exist before a scene is built, because the tests expect this very file
        // to be played once the game starts. Maps and sounds share one temporary folder here, so
        // both folder settings point to it.
        WriteClip(data, "bgm_Main_Game", 2.0);
        engine->files().SetDataFolder(data.path());
        engine->files().SetResourceFolder(data.path());
    }

    MainManager* Build() {
        BuildGameScene(*engine);
        return MainManager::instance();
    }

    // Compares the whole path, so a clip of the same name played from another folder does not
    // count.
    bool Playing(const std::string& file) const {
        for (const auto& play : platform->audio().plays) {
            if (play.clip == data.File("Sound/" + file + ".wav")) {
                return true;
            }
        }
        return false;
    }

    // Members are made after the fixture base and before SetUp runs, so the folder is there when
    // SetUp writes into it.
    TempFolder data;
    LogCapture log;
};

TEST_F(MainManagerTest, CreationSetsUpTheRun) {
    RestartWithScreen({1080, 2400});
    engine->files().SetDataFolder(data.path());
    // A value other than 60 beforehand shows that the 60 expected below was set while the scene
    // was built.
    engine->clock().SetTargetFrameRate(30);

    // No frame is run in this test: everything checked is in place right after building, and
    // IsReady is still false because the loading has not happened.
    MainManager* main = Build();

    ASSERT_NE(main, nullptr);
    EXPECT_FLOAT_EQ(main->RESOLUTION_RATIO, 1.5f);
    EXPECT_EQ(engine->clock().targetFrameRate(), 60);
    ASSERT_NE(main->node()->GetComponent<SoundManager>(), nullptr);
    EXPECT_EQ(SoundManager::instance(), main->node()->GetComponent<SoundManager>());
    EXPECT_EQ(main->introPanel.get(), main->node()->Find("IntroPanel"));
    EXPECT_EQ(main->gamePanel.get(), main->node()->Find("GamePanel"));
    EXPECT_EQ(main->layerPanel.get(), main->node()->Find("LayerPanel"));
    EXPECT_FALSE(main->IsReady());
}

TEST_F(MainManagerTest, StartLoadsStagesThenThePlayerAndStartsTheMusic) {
    // Twenty stages reach into a second world. GetStage(2, 3) being the same as GetStage(18) means
    // 15 stages to a world: 15 for the first, plus 3.
    data.Write("map.csv.0.txt", MapFileOf(20));
    // The save mutes only the sound effects, so the music must still be heard below.
    storage->Write("user.dat", R"({"activeWorld":2,"stage":3,"MuteSFX":true})");
    MainManager* main = Build();

    Frames(1);

    EXPECT_TRUE(main->IsReady());
    EXPECT_EQ(main->MaxWorld(), 2);
    EXPECT_EQ(main->GetStage(2, 3), main->GetStage(18));
    EXPECT_TRUE(main->Player->MuteSFX);
    EXPECT_EQ(GameManager::CurrentWorld, 2);
    EXPECT_EQ(GameManager::CurrentStage, 3);
    EXPECT_TRUE(Playing("bgm_Main_Game"));
    EXPECT_TRUE(main->introPanel->activeSelf());
    EXPECT_FALSE(main->gamePanel->activeSelf());
}

// The file that cannot be parsed comes second, so the four stages of the first one are kept. The
// failure costs exactly one error line, which names the file, and holds up neither the ready state
// nor the music.
TEST_F(MainManagerTest, BrokenMapFileStillStartsTheGameWithWhatWasRead) {
    data.Write("map.csv.0.txt", MapFileOf(4));
    data.Write("map.csv.1.txt", "{ broken");
    MainManager* main = Build();

    Frames(2);

    EXPECT_TRUE(main->IsReady());
    EXPECT_EQ(main->catalogue().stages().size(), 4u);
    EXPECT_TRUE(Playing("bgm_Main_Game"));
    auto errors = log.Lines(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("map.csv.1.txt"));
}

// Having no map at all still counts as ready: there are no worlds, and asking for a stage gives
// nullptr.
TEST_F(MainManagerTest, EmptyDataFolderStartsWithAnEmptyCatalogue) {
    MainManager* main = Build();

    Frames(1);

    EXPECT_TRUE(main->IsReady());
    EXPECT_EQ(main->MaxWorld(), 0);
    EXPECT_EQ(main->GetStage(1, 1), nullptr);
}

// The title screen's line says what the player must know before pressing start.
TEST_F(MainManagerTest, TheTitleSaysWhenItLoadsWhenTheProgressIsLostAndWhenNothingCanBePlayed) {
    struct Case {
        const char* what;
        int mapRecords;    // 0: no map file
        const char* save;  // nullptr: no save file
        const char* term;
    };
    // An empty term means that no notice is shown. A missing save is an ordinary first start and
    // stays silent, while a save that is there but cannot be read is announced.
    for (const Case c :
         {Case{"a good start", 3, R"({"stage":2})", ""}, Case{"a first start", 3, nullptr, ""},
          Case{"a damaged save", 3, "{damaged", "progress_unread"},
          Case{"no stage", 0, nullptr, "no_stages"}}) {
        SCOPED_TRACE(c.what);
        // SetUp ran only once for all four cases, so each one restarts the engine and sets the
        // folders again.
        RestartWithScreen({720, 1280});
        engine->files().SetDataFolder(data.path());
        engine->files().SetResourceFolder(data.path());
        // Clears what the case before left behind: without this, "no stage" would find the three
        // records written for the damaged save. remove_all accepts a path that does not exist.
        std::filesystem::remove_all(data.File("map.csv.0.txt"));
        std::filesystem::remove_all(storage->File("user.dat"));
        if (c.mapRecords > 0) {
            data.Write("map.csv.0.txt", MapFileOf(c.mapRecords));
        }
        if (c.save) {
            storage->Write("user.dat", c.save);
        }
        // Before the first frame the stages are not loaded yet, so the term is "loading" in every
        // case, whatever the files hold.
        MainManager* main = Build();
        auto* intro = main->introPanel->GetComponentInChildren<IntroManager>();
        ASSERT_NE(intro, nullptr);
        ASSERT_NE(intro->notice.get(), nullptr);
        EXPECT_EQ(IntroManager::NoticeTerm(main), "loading");

        Frames(3);
        EXPECT_EQ(intro->notice->term(), c.term);
        // The notice's parent node is switched on and off with the term, so an empty notice leaves
        // nothing on the screen. The std::string makes this a comparison of text and not of
        // pointers.
        EXPECT_EQ(intro->notice->node()->parent()->activeSelf(), std::string(c.term) != "");
    }
}

// The game's side of the stages that could never end (the stage checker's tests hold the other):
// the loader refuses the file, so the game plays what came before it and says why.
class MainManagerNeverEnding : public MainManagerTest,
                               public ::testing::WithParamInterface<NeverEndingStage> {};

// The record is wrapped in an array of one, which is why the error speaks of record 0. The good
// stage in the first file must survive the refusal of the second.
TEST_P(MainManagerNeverEnding, TheFileIsRefusedAndNothingOfItIsDealt) {
    data.Write("map.csv.0.txt", MapFileOf(1));
    data.Write("map.csv.1.txt", nlohmann::json::array({GetParam().record}).dump());
    MainManager* main = Build();

    Frames(2);

    EXPECT_TRUE(main->IsReady());
    EXPECT_EQ(main->catalogue().stages().size(), 1u);
    EXPECT_EQ(main->GetStage(1, 2), nullptr);
    EXPECT_THAT(log.Lines(LogType::Error),
                ::testing::Contains(HasSubstr("map.csv.1.txt, record 0 (world 1 stage 2) cannot "
                                              "be used: nothing on its board can ever be "
                                              "removed")));
}

// The name of each stage becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stages, MainManagerNeverEnding, ::testing::ValuesIn(NeverEndingStages()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainManagerTest, GamePanelWaitsForTheStagesAndThePlayer) {
    data.Write("map.csv.0.txt", MapFileOf(3));
    MainManager* main = Build();

    // Asked for before anything is loaded, the panel stays closed, but the request is remembered
    // and carried out within the next frames without a second call.
    main->ShowGamePanel();
    EXPECT_FALSE(main->gamePanel->activeSelf());
    Frames(3);

    EXPECT_TRUE(main->gamePanel->activeSelf());
    EXPECT_FALSE(main->introPanel->activeSelf());
}

// A browser's back gesture leaves the page while the game has no use for it, and a phone's
// screen may sleep except while a stage runs.
TEST_F(MainManagerTest, TellsThePlatformWhenBackIsWantedAndWhenTheScreenMustStayOn) {
    // The temporary folder holds no maps, and this test needs a stage that really runs.
    engine->files().SetDataFolder(DataFolder());
    engine->files().SetResourceFolder(DataFolder());
    MainManager* main = Build();
    Seconds(1);
    EXPECT_FALSE(platform->backKeyWanted) << "on the intro";
    EXPECT_FALSE(platform->keepScreenOn) << "on the intro";

    main->ShowGamePanel();
    // Waits for the board to be in play, for 600 frames at most so that a stage that never starts
    // fails the test instead of hanging it. The instance is checked first because it may not exist
    // yet.
    for (int i = 0; i < 600 && !(GameManager::instance() &&
                                 GameManager::instance()->Status() == BoardStatus::Playing);
         ++i) {
        Frames(1);
    }
    ASSERT_EQ(GameManager::instance()->Status(), BoardStatus::Playing);
    // One more frame lets the platform's flags follow the status just reached.
    Frames(1);
    EXPECT_TRUE(platform->backKeyWanted);
    EXPECT_TRUE(platform->keepScreenOn);

    // A popup parts the two wishes: back is still wanted, but the screen may sleep while play is
    // held up.
    PopupManager::instance()->ShowQuitPopup();
    Frames(1);
    EXPECT_TRUE(platform->backKeyWanted) << "behind a popup";
    EXPECT_FALSE(platform->keepScreenOn) << "behind a popup";
    PopupManager::instance()->quitPopup->OnClickNo();
    Seconds(3);
    EXPECT_TRUE(platform->keepScreenOn) << "once play goes on";
}

TEST_F(MainManagerTest, SocialServiceInitialisesAndControlsTheClock) {
    MainManager* main = Build();
    Frames(1);

    EXPECT_TRUE(main->socialService().IsInitialized());
    EXPECT_TRUE(main->socialService().activated());
    EXPECT_EQ(log.Count("social service initialised"), 1);

    // Hiding the game stops the clock through its time scale, and showing it sets the scale back
    // to 1.
    main->socialService().ReportGameShown(false);
    EXPECT_EQ(engine->clock().timeScale(), 0.0);
    main->socialService().ReportGameShown(true);
    EXPECT_EQ(engine->clock().timeScale(), 1.0);
}

TEST_F(MainManagerTest, ResumingAsksForSixtyFramesAgain) {
    Build();
    Frames(1);
    // Lowered after the start, so that the 60 at the end can only come from resuming. Going into
    // the pause must leave the 30 alone.
    engine->clock().SetTargetFrameRate(30);

    engine->SendApplicationPause(true);
    EXPECT_EQ(engine->clock().targetFrameRate(), 30);
    engine->SendApplicationPause(false);
    EXPECT_EQ(engine->clock().targetFrameRate(), 60);
}

// Puts the nodes together by hand, so that the hook is in place before the manager joins the
// scene. The fitting happens inside AddChild, with no frame run. gamePanel is left unset and must
// be passed over, which is why only two panels are expected, the intro first.
TEST_F(MainManagerTest, FitsEveryPanelThroughTheScalerHook) {
    auto main = std::make_unique<Node>("MainManager");
    Node* intro = main->CreateChild("IntroPanel");
    Node* layer = main->CreateChild("LayerPanel");
    auto* manager = main->AddComponent<MainManager>();
    manager->introPanel = intro;
    manager->layerPanel = layer;
    std::vector<std::pair<Node*, float>> fitted;
    manager->onFitPanel = [&fitted](Node* panel, float match) {
        fitted.emplace_back(panel, match);
    };

    engine->root().AddChild(std::move(main));

    EXPECT_EQ(fitted, (std::vector<std::pair<Node*, float>>{{intro, 1.0f}, {layer, 1.0f}}));
}

}  // namespace
}  // namespace velmora::testing
