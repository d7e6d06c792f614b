/*
 * Plays whole stages through the game's controller and checks what belongs to one stage: its
 * hints, the stage picker, the step to the next stage, the best time, the background with its
 * music, and a rebuilt board. A test loads stage records first, then starts the screen, then lets
 * frames pass until play begins, because the start wait refuses hints and the navigator.
 * Controller calls change the current world and stage, the texts and the background at once, while
 * waits in simulated seconds stand before checks on fades and turning cells. World and stage live
 * in static fields of GameManager, so the tests read them without an instance.
 */
#include "GameManagerFixture.h"

namespace velmora::testing {
namespace {

using GameManagerStageTest = GameManagerFixture;

// The node under the hint button that is active once no hint is left and inactive again after a
// replay.
Node* Blocked(GameManager* manager) {
    return manager->hintButton->Find("blocked");
}
// The number is a text on the button, so this reads what the player sees, not the counter
// hintUsedFree behind it.
std::string HintCount(GameManager* manager) {
    return manager->hintButton->Find("count")->GetComponentInChildren<Text>()->text;
}
bool HintUsable(GameManager* manager) {
    return manager->hintButton->GetComponent<Button>()->IsInteractable();
}

// Twelve pairs on a 6 x 4 area: room for every hint of a stage.
nlohmann::json RoomyStage() {
    // The map has one row and one column more than the area: row 0 and column 0 hold zeros and the
    // cells start at index 1. For X 6 and Y 4 that makes 5 rows of 7 numbers with 4 * 6 = 24 ones,
    // the twelve pairs.
    nlohmann::json map = nlohmann::json::array();
    map.push_back(std::vector<int>(7, 0));
    for (int row = 0; row < 4; ++row) {
        std::vector<int> cells(7, 1);
        cells[0] = 0;
        map.push_back(cells);
    }
    return {{"X", 6}, {"Y", 4}, {"Difficulty", 3}, {"GoldenTime", 30}, {"Map", map}};
}

// Starts on the roomy stage with play already running, so a test can press the hint button
// straight away.
class HintTest : public GameManagerFixture {
  protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        nlohmann::json records = Worlds(2);
        // Only world 1 stage 1 is replaced; the other records stay as Worlds made them.
        records[0] = RoomyStage();
        LoadStages(records);
        StartScreen(1, 1);
        UntilPlaying();
    }
    void PressHint() { manager->hintButton->GetComponent<Button>()->Click(); }
    // Takes the pair the hint shows, as the player does, and waits until play goes on.
    void TakeTheHint() {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(board()->hintPairBlock);
        // The position is copied before the tap, because taking the pair empties hintPairBlock and
        // there is nothing left to read it from.
        const Vec3 at = board()->hintPairBlock->aBlock->screenPosition;
        Tap({at.x, at.y});
        Frames(2);
        ASSERT_FALSE(board()->hintPairBlock);
        // The next hint counts only when touches are on and the board is free again. The loop
        // gives up quietly after 240 frames, so a board that stays busy shows up in the caller's
        // checks, not here.
        for (int frame = 0; frame < 240 && !(touch()->Enabled() && board()->AvailableTouch());
             ++frame) {
            Frames(1);
        }
    }
};

TEST_F(HintTest, NineHintsPerStageThenOnlyCancelAndAReplayGivesNineAgain) {
    EXPECT_EQ(HintCount(manager), "9");
    for (int i = 0; i < GameManager::HINTS_PER_STAGE; ++i) {
        EXPECT_TRUE(HintUsable(manager));
        PressHint();
        // The ninth pair stays on the board. Eight of the twelve pairs are taken, so the stage is
        // not cleared and the button's final state can be checked during play.
        if (i + 1 < GameManager::HINTS_PER_STAGE) {
            TakeTheHint();
        }
    }
    EXPECT_EQ(manager->hintUsedFree, 9);
    EXPECT_EQ(HintCount(manager), "0");
    EXPECT_TRUE(Blocked(manager)->activeSelf());
    EXPECT_FALSE(HintUsable(manager));
    EXPECT_EQ(Plays(SFX::Ok), 9);
    EXPECT_EQ(Plays(SFX::Cancel), 0);

    // The button can no longer be pressed, so the controller is called directly: it must refuse by
    // itself, with Cancel and without counting a tenth hint.
    manager->Hint();
    EXPECT_EQ(manager->hintUsedFree, 9);
    EXPECT_EQ(Plays(SFX::Cancel), 1);
    EXPECT_EQ(Plays(SFX::Ok), 9);

    // No frame passes between the replay and the checks, so the count, the blocked mark and the
    // button must be reset inside this call.
    manager->StartGameScene();
    EXPECT_EQ(HintCount(manager), "9");
    EXPECT_FALSE(Blocked(manager)->activeSelf());
    EXPECT_TRUE(HintUsable(manager));
}

// A quick double tap on the hint button: the second press finds the pair of the first still
// shown and untouched, and uses no hint of its own. Taking the pair makes the next press count.
TEST_F(HintTest, APressWhileTheShownHintIsUntouchedUsesNoOtherHint) {
    PressHint();
    ASSERT_TRUE(board()->hintPairBlock);
    // A copy of the pair, not a reference into the board, so that the comparison after the second
    // press still has the first pair to compare with.
    const PairBlock shown = *board()->hintPairBlock;
    PressHint();
    EXPECT_EQ(manager->hintUsedFree, 1);
    EXPECT_EQ(HintCount(manager), "8");
    ASSERT_TRUE(board()->hintPairBlock);
    EXPECT_EQ(board()->hintPairBlock->aBlock.get(), shown.aBlock.get()) << "the same pair";
    EXPECT_EQ(board()->hintPairBlock->bBlock.get(), shown.bBlock.get());
    EXPECT_EQ(Plays(SFX::Ok), 2) << "the second press is heard all the same";

    TakeTheHint();
    PressHint();
    // Three presses but two hints used: 9 - 2 leaves the 7 shown.
    EXPECT_EQ(manager->hintUsedFree, 2);
    EXPECT_EQ(HintCount(manager), "7");
}

// Goes through the three states in one run. The hint count and the Ok sound are never reset in
// between, so the zeros at the end cover all three.
TEST_F(GameManagerStageTest, HintAndStagesDoNothingDuringTheWaitAPauseAndAfterTheClear) {
    StartDefault();
    // Half a second is inside the one-second start wait.
    Seconds(0.5);
    manager->Hint();
    manager->ShowNavigation();
    EXPECT_EQ(manager->hintUsedFree, 0);
    EXPECT_EQ(popups->CurrentPopup(), nullptr);

    UntilPlaying();
    popups->ShowQuitPopup();
    manager->Hint();
    manager->ShowNavigation();
    EXPECT_EQ(manager->hintUsedFree, 0);
    EXPECT_EQ(popups->CurrentPopup(), popups->quitPopup);
    popups->quitPopup->OnClickNo();
    // Time for the popup to fade and the cells to turn up; the clear below must begin from play,
    // which the ASSERT makes sure of.
    Seconds(1.5);

    ASSERT_EQ(Status(), BoardStatus::Playing);
    // No frame runs after this call, so the clear popup, which opens later, is not yet there and a
    // null popup means the navigator stayed shut.
    manager->OnStageClear();
    manager->Hint();
    manager->ShowNavigation();
    EXPECT_EQ(manager->hintUsedFree, 0);
    EXPECT_EQ(popups->CurrentPopup(), nullptr);
    EXPECT_EQ(Plays(SFX::Ok), 0);
}

// The counterpart of the refusals above: in play the same call opens the navigator, which pauses
// the stage like any popup.
TEST_F(GameManagerStageTest, TheStagesButtonOpensTheNavigatorDuringPlay) {
    StartDefault();
    UntilPlaying();
    manager->ShowNavigation();
    EXPECT_EQ(popups->CurrentPopup(), navigator);
    EXPECT_EQ(Status(), BoardStatus::Paused);
    EXPECT_EQ(Plays(SFX::Ok), 1);
}

// The stage to start on and the stage expected after one step.
struct NextCase {
    int world;
    int stage;
    int nextWorld;
    int nextStage;
};

class NextStageTest : public GameManagerFixture, public ::testing::WithParamInterface<NextCase> {};

// The static world and stage move inside NextStage, while the board is checked 0.2 seconds later.
// By then it must hold the new stage and be in a fresh start wait.
TEST_P(NextStageTest, MovesOneStageOnAcrossWorldsAndStaysOnTheLastStage) {
    StartDefault(GetParam().world, GetParam().stage);
    Seconds(0.2);
    manager->NextStage();
    EXPECT_EQ(GameManager::CurrentWorld, GetParam().nextWorld);
    EXPECT_EQ(GameManager::CurrentStage, GetParam().nextStage);
    Seconds(0.2);
    EXPECT_EQ(board()->stage.WorldNo, GetParam().nextWorld);
    EXPECT_EQ(board()->stage.No, GetParam().nextStage);
    EXPECT_EQ(Status(), BoardStatus::WaitingToStart);
}

// A step within a world, a step from stage 15 into the next world, the step onto the very last
// stage, and the last stage itself, where 2-15 stays 2-15.
INSTANTIATE_TEST_SUITE_P(EndsOfWorlds, NextStageTest,
                         ::testing::Values(NextCase{1, 3, 1, 4}, NextCase{1, 15, 2, 1},
                                           NextCase{2, 14, 2, 15}, NextCase{2, 15, 2, 15}));

// World 3 lies past the two worlds there are, so the start is pulled back to world 2 stage 15
// instead of asking for a stage without a record.
TEST_F(GameManagerStageTest, APlayerWhoClearedEverythingStartsOnTheLastStageOfTheLastWorld) {
    StartDefault(3, 1);
    EXPECT_EQ(GameManager::CurrentWorld, 2);
    EXPECT_EQ(GameManager::CurrentStage, 15);
    UntilPlaying();
    EXPECT_EQ(board()->stage.No, 15);
}

TEST_F(GameManagerStageTest, TheBestTimeShowsTheRecordOrDashes) {
    LoadStages(Worlds(1));
    // The record belongs to stage 2 while play starts on stage 1, so the dashes also show that one
    // stage's time does not leak into another. 75 seconds read as 01:15.
    player().ClearStage(1, 2, 75, main->MaxWorld(), false);
    StartScreen(1, 1);
    EXPECT_EQ(BestTimeText(), "--:--");
    manager->OnSelectStage(1, 2);
    EXPECT_EQ(BestTimeText(), "01:15");
    EXPECT_EQ(CurrentTimeText(), "00:00");
}

TEST_F(GameManagerStageTest, AMissingStageFallsBackToTheFirstAndItsBackgroundAndMusicRunTwice) {
    // Played from a stage on another picture, so that the first stage's picture fades in.
    LoadStages(nlohmann::json::array({TinyStage(), TinyStage("B")}));
    StartScreen(1, 2);
    // Lets the fade of the starting picture end, so that the children counted below come from the
    // fallback alone.
    Seconds(4);
    Node* bg = board()->node()->Find("bg");
    ASSERT_EQ(bg->ChildCount(), 0u);

    // Only two stages of world 1 are loaded, so world 2 stage 16 has no record.
    manager->OnSelectStage(2, 16);
    EXPECT_EQ(GameManager::CurrentWorld, 1);
    EXPECT_EQ(GameManager::CurrentStage, 1);
    // The background is set once for the stage asked for and once more for the first stage, and
    // each run adds its own fading copy.
    EXPECT_EQ(bg->ChildCount(), 2u);
    UntilPlaying();
    EXPECT_EQ(board()->stage.WorldNo, 1);
    EXPECT_EQ(board()->stage.No, 1);
}

TEST_F(GameManagerStageTest, WithoutTheFirstStageTheBoardStaysEmptyAfterOneErrorLine) {
    // Capturing begins before the stages load, so that no line logged during loading or the start
    // is missed.
    LogCapture log;
    LoadStages(nlohmann::json::array());
    StartScreen(1, 1);
    // Longer than a normal start takes, so a status still at WaitingToStart means play is held,
    // not merely late.
    Seconds(3);
    int errors = 0;
    for (const std::string& line : log.Lines(LogType::Error)) {
        errors += line.find("world 1 stage 1") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(Status(), BoardStatus::WaitingToStart);
    EXPECT_TRUE(board()->clearPossibleBlocks.empty());
    EXPECT_FALSE(timer()->IsRunning());
}

// A preset of a stage record with the picture number and the music it must lead to.
struct BackgroundCase {
    const char* preset;
    int index;
    SFX music;
    // The first stage shows bg_0: a stage on the same picture has nothing to fade in.
    bool fades;
};

class BackgroundTest : public GameManagerFixture,
                       public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(BackgroundTest, ThePresetPicksTheMusicAndANewPictureFadesInOverThreeSeconds) {
    nlohmann::json records = nlohmann::json::array({TinyStage(), TinyStage(GetParam().preset)});
    LoadStages(records);
    StartScreen(1, 1);
    // Outlasts a three-second fade, so the background is at rest before the stage changes.
    Seconds(4);
    Node* bg = board()->node()->Find("bg");
    auto* original = bg->GetComponent<SpriteRenderer>();
    const auto picture = engine->resources().LoadPicture("bg_" + std::to_string(GetParam().index));
    ASSERT_NE(picture, nullptr);

    manager->OnSelectStage(1, 2);
    EXPECT_EQ(manager->currentBackground, GetParam().index);
    EXPECT_EQ(SoundManager::instance()->lastPlayed, GetParam().music);
    if (!GetParam().fades) {
        EXPECT_EQ(bg->ChildCount(), 0u);
        EXPECT_EQ(original->sprite, picture);
        return;
    }
    // The new picture fades in on a child above the old one. At the end the original renderer
    // takes the picture and the child goes, so at rest there are no children.
    ASSERT_EQ(bg->ChildCount(), 1u);
    Node* copy = bg->Child(0);
    EXPECT_EQ(copy->GetComponent<SpriteRenderer>()->sprite, picture);

    Seconds(1.5);
    const float halfway = copy->GetComponent<GroupOpacity>()->alpha;
    // The bounds are loose on purpose of the check: halfway through, the copy must be clearly
    // visible but not yet opaque, whatever the curve of the fade.
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 1.0f);
    // 1.5 + 1.6 = 3.1 seconds, just past the end of the fade.
    Seconds(1.6);
    EXPECT_EQ(original->sprite, picture);
    EXPECT_EQ(bg->ChildCount(), 0u);
}

// The unknown preset "Z" falls back to the picture and music of "A".
INSTANTIATE_TEST_SUITE_P(Presets, BackgroundTest,
                         ::testing::Values(BackgroundCase{"A", 0, SFX::BGM1, false},
                                           BackgroundCase{"B", 1, SFX::BGM2, true},
                                           BackgroundCase{"C", 2, SFX::BGM3, true},
                                           BackgroundCase{"D", 3, SFX::BGM4, true},
                                           BackgroundCase{"Z", 0, SFX::BGM1, false}));

// Back to the picture shown while another one is still fading in: that one must not be left.
TEST_F(GameManagerStageTest, ABackgroundLeftMidFadeForTheOneShownEndsOnTheOneShown) {
    LoadStages(nlohmann::json::array({TinyStage(), TinyStage("B")}));
    StartScreen(1, 1);
    Seconds(4);
    Node* bg = board()->node()->Find("bg");
    auto* original = bg->GetComponent<SpriteRenderer>();
    const auto first = engine->resources().LoadPicture("bg_0");
    ASSERT_EQ(original->sprite, first);

    manager->OnSelectStage(1, 2);
    // One second into the three-second fade, so the picture of stage 2 is only partly in when
    // stage 1 comes back.
    Seconds(1);
    manager->OnSelectStage(1, 1);
    Seconds(3.5);
    EXPECT_EQ(original->sprite, first);
    EXPECT_EQ(bg->ChildCount(), 0u);
}

TEST_F(GameManagerStageTest, TheBackgroundCoversTheWholeViewOnAWideScreen) {
    RestartWithScreen({1600, 900});
    InstallUI(*engine);
    StartDefault();
    Frames(2);
    auto* bg = board()->node()->Find("bg")->GetComponent<SpriteRenderer>();
    const Camera& camera = engine->camera();
    const float visibleWidth = 1600 / camera.PixelsPerUnit();
    const float visibleHeight = 900 / camera.PixelsPerUnit();
    const Vec3 centre = bg->node()->WorldPosition();
    // Half the picture must reach half the view plus the distance of its centre from the origin,
    // where the camera is taken to look. With a view 16 units wide and a centre 0.5 off, that is
    // at least 8.5.
    EXPECT_GE(bg->size.x / 2, visibleWidth / 2 + std::abs(centre.x));
    EXPECT_GE(bg->size.y / 2, visibleHeight / 2 + std::abs(centre.y));
}

// Where the camera shows a cell now, in screen pixels.
Vec2 ScreenPointOf(const Block& cell) {
    const Vec3 point = Engine::Current().camera().WorldToScreen(cell.node()->WorldPosition());
    return {point.x, point.y};
}

TEST_F(GameManagerStageTest, AfterTheWindowIsResizedTapsStillFindTheirCells) {
    StartDefault();
    UntilPlaying();
    const std::size_t before = board()->clearPossibleBlocks.size();
    platform->SetScreenSize({360, 640});
    Frames(2);
    EXPECT_FLOAT_EQ(main->RESOLUTION_RATIO, 0.5f);
    ASSERT_FALSE(board()->removablePairBlocks.empty());
    // Copied, because the board's list of pairs may change while the two cells are tapped.
    const PairBlock pair = board()->removablePairBlocks.front();
    Tap(ScreenPointOf(*pair.aBlock));
    Frames(2);
    Tap(ScreenPointOf(*pair.bBlock));
    Frames(2);
    // One pair gone means two cells fewer; a tap that missed its cell would leave the count as it
    // was.
    EXPECT_EQ(board()->clearPossibleBlocks.size(), before - 2);
}

// The console's rebuild deals a new board face down; it must turn up and be played like any
// stage start, or the player is left with hidden cells and a clock that runs on.
TEST_F(GameManagerStageTest, ARebuiltBoardTurnsFaceUpAndPlayStartsAgainFromZero) {
    StartDefault();
    UntilPlaying();
    Seconds(2);
    // The clock must be past zero first, or the zero after the rebuild would prove nothing.
    ASSERT_GT(timer()->GetTime(), 1);

    manager->ResetBoard(4, 3);
    EXPECT_EQ(Status(), BoardStatus::WaitingToStart);
    EXPECT_FALSE(touch()->Enabled());
    Seconds(0.5);
    EXPECT_EQ(timer()->GetTime(), 0);
    EXPECT_TRUE(AllFaceDown());

    UntilPlaying();
    // The board's size counts two more cells each way than the area asked for, so 4 x 3 gives 6 x
    // 5.
    EXPECT_EQ(board()->SIZE_X, 4 + 2);
    EXPECT_EQ(board()->SIZE_Y, 3 + 2);
    EXPECT_TRUE(touch()->Enabled());
    for (const Ref<Block>& cell : board()->clearPossibleBlocks) {
        EXPECT_TRUE(cell->IsFront());
    }
    Seconds(1.5);
    EXPECT_GE(timer()->GetTime(), 1);
}

}  // namespace
}  // namespace velmora::testing
