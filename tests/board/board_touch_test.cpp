/*
 * Drives a board through simulated finger touches and checks which cell each touch picks, how
 * selections and hints change, and when matched cells, lines and events appear. A test lays out a
 * small grid of values, turns grid positions into screen pixels, sends touch phases, then reads
 * the cells, the sounds played and the board's selection. Expectations about distance are scaled
 * by the screen's ratio, so the same cases hold on both screens. Order matters throughout: a first
 * touch selects, a second is judged against that selection, and removal of the values can come
 * frames before the pictures go.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "board/TouchFixture.h"

namespace velmora::testing {
namespace {

class BoardTouchTest : public TouchFixture, public ::testing::WithParamInterface<TouchScreen> {
  protected:
    void SetUp() override { SetUpScreen(GetParam()); }
    float Ratio() const { return GetParam().ratio; }
    // The offsets are in screen pixels, added after the cell has been projected. A caller thinking
    // in design units has to multiply by Ratio() first, as the picking cases do with 50 * r.
    Vec3 Offset(int column, int row, float dx, float dy) const {
        Vec3 centre = ScreenOf(column, row);
        return {centre.x + dx, centre.y + dy, 0};
    }
    // Counts plays of every clip, unlike PlaysOf, so comparing it before and after a touch also
    // catches an unexpected extra sound.
    int Plays() const { return static_cast<int>(platform->audio().plays.size()); }
};

INSTANTIATE_TEST_SUITE_P(Screens, BoardTouchTest, ::testing::Values(kDesignScreen, kLargeScreen),
                         [](const auto& info) { return info.param.name; });

// Six columns draw each cell 90 design units wide, so neighbours lie 90 x ratio pixels apart.
const std::vector<std::vector<int>> kPickingBoard = {
    {1, 2, 3, 4, 5, 6},
    {9001, 5302, 5301, 8, 5301, 5302},
    {0, 7, 7, 8, 3, 4},
};

TEST_P(BoardTouchTest, PicksTheNearestSelectableCellInsideThePickRadius) {
    BuildValues(kPickingBoard);
    board->UpdateNumberBlocks();
    ASSERT_FLOAT_EQ(board->ScaledBlockSize(), 90.0f);
    const float r = Ratio();
    ASSERT_NEAR(ScreenOf(1, 0).x - ScreenOf(0, 0).x, 90.0f * r, 1e-3);
    struct Case {
        const char* what;
        int column, row;
        float dx, dy;
        Block* expected;
    };
    // With a pitch of 90 * r, a touch 50 * r right of column 0 is only 40 * r from column 1, so
    // column 1 wins. The 59 and 61 cases bracket a pick radius of about 60 * r. They lean left of
    // column 0, where the next cell in the row is at least 149 * r away and cannot take the touch.
    // The cells refused at their own centre show that distance alone is not enough: 5302 has to
    // wait while the 5301 pair is on the board.
    const Case cases[] = {
        {"the centre", 3, 0, 0, 0, At(3, 0)},
        {"between two, nearer the right", 0, 0, 50 * r, 0, At(1, 0)},
        {"just inside the radius", 0, 0, -59 * r, 0, At(0, 0)},
        {"just outside the radius", 0, 0, -61 * r, 0, nullptr},
        {"an obstacle", 0, 1, 0, 0, nullptr},
        {"a number not yet due", 1, 1, 0, 0, nullptr},
        {"the number due", 2, 1, 0, 0, At(2, 1)},
        {"an empty cell", 0, 2, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board->FindTouchBlock(Offset(c.column, c.row, c.dx, c.dy)), c.expected) << c.what;
    }
}

TEST_P(BoardTouchTest, WithASelectionAPartnerInTheWiderRadiusWinsOverANearerCell) {
    BuildValues({{0, 0, 0, 0, 0, 0}, {5, 1, 2, 1, 7, 5}, {2, 3, 3, 4, 4, 7}});
    const float r = Ratio();
    // A touch 20 px from the 7 at (4, 1) and 90 x ratio px from the 5 at (5, 1).
    const float spacing = ScreenOf(5, 1).x - ScreenOf(4, 1).x;
    // Intersects two circles: u * u + v * v = 400 around the 7, and (spacing - u)^2 + v * v = 8100
    // * r * r around the 5. Subtracting them removes v and leaves u. At ratio 1 with spacing 90, u
    // = 400 / 180, about 2.2, and v is about 19.9. The 5 is then well beyond the 60 * r radius
    // used when nothing is selected.
    const float u = (spacing * spacing + 400 - 8100 * r * r) / (2 * spacing);
    const Vec3 touch = Offset(4, 1, u, std::sqrt(400 - u * u));
    ASSERT_NEAR(Vec3::Distance(touch, ScreenOf(4, 1)), 20.0f, 1e-2);
    ASSERT_NEAR(Vec3::Distance(touch, ScreenOf(5, 1)), 90.0f * r, 1e-2);

    EXPECT_EQ(board->FindTouchBlock(touch), At(4, 1)) << "nothing selected: the nearest";
    // Selects the other 5, which the empty top row joins to the one at (5, 1). The very same touch
    // point now resolves to that partner instead of the nearer 7.
    Tap(0, 1);
    EXPECT_EQ(board->FindTouchBlock(touch), At(5, 1));
    EXPECT_EQ(board->FindTouchBlock(ScreenOf(0, 1)), nullptr) << "the selected cell itself";

    Touch(touch);
    EXPECT_EQ(PlaysOf("boss_tutu_clear_01"), 1);
    EXPECT_EQ(At(0, 1)->shapeNum, 0);
    EXPECT_EQ(At(5, 1)->shapeNum, 0);
    EXPECT_FALSE(board->touchedPairBlock);
}

TEST_P(BoardTouchTest, AnotherPictureTakesTheSelectionOver) {
    BuildValues({{1, 2, 3}, {3, 2, 1}});
    Block* first = At(0, 0);
    Block* second = At(1, 0);
    Tap(0, 0);
    EXPECT_TRUE(Framed(first));
    // Only a press is sent here, with no release, so the second cell must already own the
    // selection while the finger is down. The slot for a partner stays empty because 1 and 2 do
    // not match.
    Touch(ScreenOf(1, 0));
    EXPECT_EQ(board->touchedPairBlock->aBlock.get(), second);
    EXPECT_FALSE(board->touchedPairBlock->bBlock);
    EXPECT_FALSE(LooksPressed(first));
    EXPECT_FALSE(Framed(first));
    EXPECT_FALSE(first->IsTouchDown());
    EXPECT_TRUE(LooksPressed(second));
    EXPECT_TRUE(second->IsTouchDown());

    Touch(ScreenOf(1, 0), TouchPhase::Ended);
    EXPECT_FALSE(second->IsTouchDown());
    EXPECT_TRUE(Framed(second));
    // A selected cell is not a valid pick, so this press finds nothing: the cell does not go down
    // again and no third input sound is played.
    Touch(ScreenOf(1, 0));
    EXPECT_EQ(board->touchedPairBlock->aBlock.get(), second) << "touching it again changes nothing";
    EXPECT_FALSE(second->IsTouchDown());
    EXPECT_EQ(PlaysOf("block_input"), 2);
}

TEST_P(BoardTouchTest, APartnerNoPathJoinsIsRefusedWithAShake) {
    BuildValues({{1, 2, 1}});
    Tap(0, 0);
    // Taken after the first tap, so the selection sound is left out and the refusal must add
    // exactly one play.
    const int playsBefore = Plays();
    Touch(ScreenOf(2, 0));
    ASSERT_EQ(Plays(), playsBefore + 1);
    EXPECT_NE(platform->audio().plays.back().clip.find("block_input"), std::string::npos);
    for (Block* cell : {At(0, 0), At(2, 0)}) {
        EXPECT_TRUE(Shaking(cell));
        EXPECT_FALSE(LooksPressed(cell));
        EXPECT_FALSE(Framed(cell));
        EXPECT_FALSE(cell->IsTouchDown());
        // A refusal must leave both values in place; only the selection is dropped, so the player
        // starts over with a fresh first cell.
        EXPECT_EQ(cell->shapeNum, 1);
    }
    EXPECT_FALSE(board->touchedPairBlock);
}

TEST_P(BoardTouchTest, ATwoTurnMatchIsDrawnAlongItsTurnsAndTheCellsGoWhenTheLineEnds) {
    BuildValues({{0, 0, 0, 0, 0, 0}, {1, 2, 3, 3, 2, 1}, {4, 4, 5, 5, 6, 6}});
    std::vector<int> counts;
    board->onUpdateRemovableBlocks = [&counts](int count) { counts.push_back(count); };
    Block* start = At(0, 1);
    Block* end = At(5, 1);
    Tap(0, 1);
    Touch(ScreenOf(5, 1));

    EXPECT_EQ(PlaysOf("boss_tutu_clear_01"), 1);
    ASSERT_FALSE(counts.empty()) << "recounted within the touch";
    // The last count reported has to match the list as it stands after the removal, so a recount
    // made before the pair was taken would show up here.
    EXPECT_EQ(counts.back(), static_cast<int>(board->removablePairBlocks.size()));
    ASSERT_EQ(Lines().size(), 1u);
    // The line starts and ends at the upper edge of the two cells, not at their centres: six
    // columns give a block of 90, so half is 45. Between them it passes through the centres of the
    // corner cells (0, 0) and (5, 0), which makes four points and two turns.
    const float half = board->ScaledBlockSize() * 0.5f;
    const Vec3 up{0, half, 0};
    EXPECT_EQ(
        MainLine(Lines()[0])->points,
        (std::vector<Vec3>{start->node()->localPosition + up, At(0, 0)->node()->localPosition,
                           At(5, 0)->node()->localPosition, end->node()->localPosition + up}));
    // The points are local positions of cells, so the line's own node has to sit where the floor
    // does for them to land on the board.
    EXPECT_EQ(Lines()[0]->node()->localPosition, board->floor->localPosition);

    int frames = 0;
    // Visibility is checked before each frame is advanced, while the line is known to exist, so a
    // cell hidden too early fails at once. The cap of 120 frames keeps a line that never ends from
    // hanging the test.
    while (!Lines().empty() && frames < 120) {
        EXPECT_FALSE(Hidden(start));
        EXPECT_FALSE(Hidden(end));
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(Hidden(start));
    EXPECT_TRUE(Hidden(end));
}

TEST_P(BoardTouchTest, NeighboursGoAtOnceWithoutALine) {
    BuildValues({{1, 1, 2, 2}});
    Tap(0, 0);
    Touch(ScreenOf(1, 0));
    EXPECT_EQ(PlaysOf("boss_tutu_clear_01"), 1);
    EXPECT_TRUE(Hidden(At(0, 0)));
    EXPECT_TRUE(Hidden(At(1, 0)));
    EXPECT_TRUE(Lines().empty());
}

TEST_P(BoardTouchTest, WithoutALineHolderAMatchedPairGoesAtOnce) {
    BuildValues({{1, 0, 1, 2, 2}});
    // The gap between the 1s rules out the neighbour shortcut, so this covers a match that is
    // removed directly because there is nothing to draw with.
    board->wayPointLine = nullptr;
    Tap(0, 0);
    Touch(ScreenOf(2, 0));
    EXPECT_TRUE(Hidden(At(0, 0)));
    EXPECT_TRUE(Hidden(At(2, 0)));
}

TEST_P(BoardTouchTest, OneTouchOnAHintCellRemovesTheHintPair) {
    struct Case {
        const char* what;
        bool forced;
        int touchedColumn;
    };
    // Either cell of the hint may be touched, with nothing selected beforehand. The forced case
    // has 3, 2, 3 between the 1s, so it passes only if a forced hint skips the path check.
    for (const Case& c : {Case{"a joinable pair, its first cell", false, 0},
                          Case{"a joinable pair, its second cell", false, 4},
                          Case{"a forced pair no path joins", true, 4}}) {
        SCOPED_TRACE(c.what);
        // The 2 between the 1s blocks the pair on a closed board with one row only.
        BuildValues(c.forced ? std::vector<std::vector<int>>{{1, 3, 2, 3, 1}}
                             : std::vector<std::vector<int>>{{1, 0, 0, 0, 1, 2, 2}});
        board->UpdateRemovableBlocks();
        Block* a = At(0, 0);
        Block* b = At(4, 0);
        if (c.forced) {
            board->ForceHint(a, b);
        } else {
            board->SelectHintBlocks(PairBlock(a, b));
        }
        Touch(ScreenOf(c.touchedColumn, 0));
        EXPECT_TRUE(Hidden(a));
        EXPECT_TRUE(Hidden(b));
        EXPECT_EQ(a->shapeNum, 0);
        EXPECT_EQ(b->shapeNum, 0);
        EXPECT_FALSE(a->hintEffect->activeSelf());
        EXPECT_FALSE(board->hintPairBlock);
        EXPECT_TRUE(Lines().empty());
        Frames(1);
    }
}

TEST_P(BoardTouchTest, AMatchWhileAHintShowsTurnsTheHintOffAndDrawsNoLine) {
    BuildValues({{1, 0, 1, 2, 0, 0, 2}});
    board->UpdateRemovableBlocks();
    // The hint is on the 2s while the match is made with the 1s, so the hint must go although
    // neither of its cells was touched, and those cells keep their value.
    board->SelectHintBlocks(PairBlock(At(3, 0), At(6, 0)));
    Tap(0, 0);
    Touch(ScreenOf(2, 0));
    EXPECT_TRUE(Hidden(At(0, 0)));
    EXPECT_TRUE(Hidden(At(2, 0)));
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(board->hintPairBlock);
    EXPECT_FALSE(At(3, 0)->hintEffect->activeSelf());
    EXPECT_EQ(At(3, 0)->shapeNum, 2);
}

TEST_P(BoardTouchTest, ACellSelectedWhenTheHintPairGoesIsLetGo) {
    // Both states matter because the release is what brings up the frame: a held cell has only its
    // pressed look to undo, a released one may have its frame as well.
    for (bool released : {false, true}) {
        SCOPED_TRACE(released ? "selected and released" : "selected, still held");
        BuildValues({{1, 0, 1, 2, 3}, {4, 4, 5, 5, 3}});
        board->UpdateRemovableBlocks();
        board->SelectHintBlocks(PairBlock(At(3, 1), At(2, 1)));
        Block* selected = At(3, 0);
        Touch(ScreenOf(3, 0));
        if (released) {
            Touch(ScreenOf(3, 0), TouchPhase::Ended);
        }
        ASSERT_TRUE(LooksPressed(selected));
        Touch(ScreenOf(2, 1));
        EXPECT_TRUE(Hidden(At(2, 1)));
        EXPECT_FALSE(board->touchedPairBlock);
        EXPECT_FALSE(LooksPressed(selected));
        EXPECT_FALSE(Framed(selected));
        EXPECT_FALSE(selected->IsTouchDown());
        // Gives a frame that was still on its way time to appear, which a check straight after the
        // touch would miss.
        Frames(30);
        EXPECT_FALSE(Framed(selected)) << "the frame does not come back after the release";
    }
}

// The clear is only told when the board's owner takes it up, outside the touch.
TEST_P(BoardTouchTest, TheLastPairClearsTheStageWhenTheBoardIsDrained) {
    BuildValues({{1, 0, 1}});
    BoardEventCount<board_event::Cleared> cleared(*board);
    Tap(0, 0);
    Touch(ScreenOf(2, 0));
    EXPECT_EQ(cleared.heard(), 0) << "not from inside the touch";
    EXPECT_TRUE(board->clearPossibleBlocks.empty());
    EXPECT_EQ(cleared.Drained(), 1);
    // Drained() returns a running total, so a second 1 means that draining again delivered no
    // further event.
    EXPECT_EQ(cleared.Drained(), 1) << "told once";
}

TEST_P(BoardTouchTest, ACancelledTouchIsLoggedAndBringsTheSelectedCellDown) {
    BuildValues({{1, 2, 1}});
    LogCapture log;
    Touch(ScreenOf(0, 0));
    Touch(ScreenOf(0, 0), TouchPhase::Canceled);
    EXPECT_EQ(log.Count("--- TouchCanceled"), 1);
    EXPECT_FALSE(At(0, 0)->IsTouchDown());
    // A cancel ends the press as a release does: the cell comes up but stays framed and selected,
    // ready for a partner.
    EXPECT_TRUE(Framed(At(0, 0)));
    ASSERT_TRUE(board->touchedPairBlock);
    EXPECT_EQ(board->touchedPairBlock->aBlock.get(), At(0, 0));
}

TEST_P(BoardTouchTest, TouchesWhileTheBoardIsBusyAreIgnoredReleasesToo) {
    BuildValues({{1, 0, 1, 2, 2}});
    LogCapture log;
    Touch(ScreenOf(0, 0));
    board->isAvailableTouch = false;
    Touch(ScreenOf(0, 0), TouchPhase::Ended);
    // The ignored release leaves the cell down, and the selection survives too. That is why one
    // touch on the partner is enough to match once the board is available again.
    EXPECT_TRUE(At(0, 0)->IsTouchDown());
    Touch(ScreenOf(2, 0));
    Touch(ScreenOf(2, 0), TouchPhase::Canceled);
    EXPECT_EQ(At(2, 0)->shapeNum, 1);
    EXPECT_EQ(log.Count("--- TouchCanceled"), 0);
    EXPECT_EQ(PlaysOf("block_input"), 1);

    board->isAvailableTouch = true;
    Touch(ScreenOf(2, 0));
    EXPECT_EQ(At(2, 0)->shapeNum, 0);
}

TEST_P(BoardTouchTest, TouchTestMarksWhereEachFingerWentDownAndUp) {
    board->touchTest = board->node()->CreateChild("touchTest");
    Node* pattern = board->touchTest->CreateChild("Touch");
    pattern->CreateChild("Down")->AddComponent<SpriteRenderer>()->size = {50, 50};
    pattern->CreateChild("Up")->AddComponent<SpriteRenderer>()->size = {40, 40};
    pattern->SetActive(false);
    Camera* camera = &engine->camera();
    // Marks are placed in world space through this hook. At ratio 1 the press is at (450, 610) on
    // screen and maps to (90, 30): x is measured from 360, and y is flipped, 640 - 610.
    board->onScreenToWorldPoint = [camera](Vec3 screen) { return camera->ScreenToWorld(screen); };
    const float r = Ratio();
    const Vec3 press{360 * r + 90 * r, 640 * r - 30 * r, 0};

    board->TouchTest(press, TouchPhase::Began, 3);
    // The marker is a copy of the pattern named after the finger's number, and it must be active
    // although the pattern itself is switched off.
    Node* marker = board->touchTest->Find("3");
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->activeInHierarchy());
    Node* down = marker->Find("Down");
    Node* up = marker->Find("Up");
    EXPECT_TRUE(down->activeSelf());
    EXPECT_FALSE(up->activeSelf());
    EXPECT_NEAR(down->WorldPosition().x, 90.0f, 1e-3);
    EXPECT_NEAR(down->WorldPosition().y, 30.0f, 1e-3);
    EXPECT_EQ(up->WorldPosition(), down->WorldPosition());
    EXPECT_FLOAT_EQ(down->GetComponent<SpriteRenderer>()->size.x, 50.0f);

    board->TouchTest(press, TouchPhase::Moved, 3);
    EXPECT_TRUE(down->activeSelf());
    // Released at a point far from the press on purpose: only which mark is visible may change,
    // not where the marks are.
    board->TouchTest({0, 0, 0}, TouchPhase::Ended, 3);
    EXPECT_FALSE(down->activeSelf());
    EXPECT_TRUE(up->activeSelf());
    EXPECT_NEAR(up->WorldPosition().x, 90.0f, 1e-3) << "the release leaves the marks in place";

    board->TouchTest(press, TouchPhase::Began, 0);
    board->TouchTest(press, TouchPhase::Began, 3);
    // Finger 3 presses a second time and gets its existing marker back, so two fingers give two
    // entries. The child count is 3 because the pattern is a child as well.
    EXPECT_EQ(board->touchTestList.size(), 2u);
    EXPECT_EQ(board->touchTest->ChildCount(), 3u);
}

}  // namespace
}  // namespace velmora::testing
