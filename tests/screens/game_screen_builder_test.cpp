/*
 * Checks the built stage screen: how the bottom buttons line up with and without a stage
 * navigator, what the hint button holds, which taps reach a button and which the board, and
 * whether boards fit between the bars. Most tests start the default game through the fixture and
 * read its scene nodes. The fit test builds one screen per size and then lays stage after stage on
 * the same board.
 */
#include "play/GameManagerFixture.h"

#include <string>

namespace velmora::testing {
namespace {

using GameScreenBuilderTest = GameManagerFixture;

Node* BottomButton(GameManager* manager, const char* name) {
    return manager->hintButton->parent()->Find(name);
}

// With a navigator, Stages and the hint button mirror each other about x = 0. Without one, Stages
// is inactive and Shuffle mirrors the hint button instead, so the row stays centred.
TEST_F(GameScreenBuilderTest, TheStagesButtonJoinsTheRowOnlyWhenThereIsANavigator) {
    StartDefault();
    Node* stages = BottomButton(manager, "Stages");
    EXPECT_TRUE(stages->activeSelf());
    const float hintX = manager->hintButton->GetComponent<RectTransform>()->anchoredPosition.x;
    const float stagesX = stages->GetComponent<RectTransform>()->anchoredPosition.x;
    EXPECT_FLOAT_EQ(hintX, -stagesX);

    // The restart drops the old scene, so `stages` and the old `manager` must not be used from
    // here on; `manager` is set again below. The navigator is cleared before the stage screen is
    // built, so the screen never sees one.
    RestartWithScreen({720, 1280});
    InstallUI(*engine);
    LoadStages(Worlds(1));
    BuildPopupLayer(*engine->root().CreateChild("LayerPanel"), MainManager::instance())
        ->stageNavigator = nullptr;
    manager = BuildStageScreen(*engine->root().CreateChild("GameScreen"), MainManager::instance(),
                               PopupManager::instance());
    Frames(1);
    EXPECT_FALSE(BottomButton(manager, "Stages")->activeSelf());
    const float shuffleX =
        BottomButton(manager, "Shuffle")->GetComponent<RectTransform>()->anchoredPosition.x;
    EXPECT_FLOAT_EQ(manager->hintButton->GetComponent<RectTransform>()->anchoredPosition.x,
                    -shuffleX);
}

TEST_F(GameScreenBuilderTest, TheHintButtonCarriesItsCounterAndItsBlockedCover) {
    StartDefault();
    ASSERT_NE(manager->hintButton->GetComponent<Button>(), nullptr);
    Node* blocked = manager->hintButton->Find("blocked");
    ASSERT_NE(blocked, nullptr);
    EXPECT_FALSE(blocked->activeSelf());
    EXPECT_EQ(manager->hintButton->Find("count")->GetComponentInChildren<Text>()->text, "9");
}

TEST_F(GameScreenBuilderTest, ButtonsTakeTapsThroughTheScreenAndTheBoardGetsTheRest) {
    StartDefault();
    UntilPlaying();
    const Rect hint = UIScreenRect(manager->hintButton.get());
    // The first tap lands on the middle of the hint button and must be spent there. It yields the
    // hinted pair, whose first cell is then a spot outside the buttons where a tap has to reach
    // the board.
    Tap({hint.x + hint.w / 2, hint.y + hint.h / 2});
    Frames(2);
    EXPECT_EQ(manager->hintUsedFree, 1);
    ASSERT_TRUE(board()->hintPairBlock);
    const Vec3 cell = board()->hintPairBlock->aBlock->screenPosition;
    Tap({cell.x, cell.y});
    Frames(2);
    EXPECT_EQ(board()->clearPossibleBlocks.size(), 2u);
}

// Every shipped stage's board must fit between the top and the bottom bars on a phone screen.
class BoardFitTest : public GameManagerFixture, public ::testing::WithParamInterface<Vec2> {};

TEST_P(BoardFitTest, EveryShippedBoardFitsBetweenTheBars) {
    RestartWithScreen(GetParam());
    InstallUI(*engine);
    main = StartMainManager(DataFolder(), 120);
    ASSERT_TRUE(main->IsReady());
    StartScreen(1, 1);
    // The row of world, stage and gold time is the lowest part of the top of the screen.
    const Rect top = UIScreenRect(manager->stageInfo->node());
    const Rect bottom = UIScreenRect(manager->hintButton.get());
    // The board's centre is measured once in screen pixels; each stage's half extents, turned from
    // world units into pixels by `ppu`, are laid around it.
    const Camera& camera = engine->camera();
    const float ppu = camera.PixelsPerUnit();
    const Vec3 centre = camera.WorldToScreen(board()->node()->WorldPosition());

    int checked = 0;
    for (int index = 1; const Stage* stage = main->GetStage(index); ++index, ++checked) {
        board()->stage = *stage;
        // SIZE_X, SIZE_Y and SIZE are read only after this call, so that they belong to this
        // stage.
        board()->ApplyBoardGeometry(stage->X, stage->Y);
        const float halfWidth = board()->SIZE_X * board()->SIZE * ppu / 2;
        const float halfHeight = board()->SIZE_Y * board()->SIZE * ppu / 2;
        // Screen y grows downwards, so the lower edge of the top bar is y + h and the upper edge
        // of the bottom bar is plain y.
        EXPECT_GE(centre.y - halfHeight, top.y + top.h) << "stage " << index;
        EXPECT_LE(centre.y + halfHeight, bottom.y) << "stage " << index;
        EXPECT_GE(centre.x - halfWidth, 0) << "stage " << index;
        EXPECT_LE(centre.x + halfWidth, GetParam().x) << "stage " << index;
    }
    // The loop ends at the first missing stage, so an empty list would otherwise pass without a
    // single check.
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, BoardFitTest,
                         ::testing::Values(Vec2{720, 1280}, Vec2{450, 800}, Vec2{1080, 2400},
                                           Vec2{1536, 2048}),
                         [](const ::testing::TestParamInfo<Vec2>& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
}  // namespace velmora::testing
