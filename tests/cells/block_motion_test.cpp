/*
 * Steps a single cell through its turns, lift, hint pulse, shake and removal effect, and reads the
 * node's scale, sprites, sorting orders and live tween counts at chosen frames. Time moves only
 * through the frame and second helpers, at 60 frames a second, so nine frames are 0.15 s. Checks
 * sit one frame before and right on a change, which pins the moment as well as the result. Several
 * tests end by counting tweens, because a motion left running would go on writing to the node.
 */
#include <gtest/gtest.h>

#include "cells/CellTestKit.h"
#include "cells/FrameAnimation.h"
#include "platform/core/Node.h"
#include "platform/core/Tween.h"

namespace velmora::testing {
namespace {

class BlockMotionTest : public CellFixture {
  protected:
    // The name has to exist below the effect, since the result of Find is dereferenced at once.
    SpriteRenderer* Child(Node* effect, const char* name) {
        return effect->Find(name)->GetComponent<SpriteRenderer>();
    }
};

TEST_F(BlockMotionTest, FrontTurnShowsTheCurrentValueAtItsNarrowestFrame) {
    Block* cell = MakeCell(7);
    // A scale other than 1 shows that the turn returns to the scale it began with and not to a
    // fixed one.
    cell->node()->localScale = {1.24f, 1.24f, 1.24f};
    cell->Back(false);
    EXPECT_FALSE(cell->shape->node()->activeSelf());
    cell->shapeNum = 9;

    cell->Front(true);
    // Eight frames are 0.133 s, just short of the middle of the 0.3 s turn, so the picture must
    // still be hidden while x is already shrinking and y stays put.
    Frames(8);
    EXPECT_FALSE(cell->shape->node()->activeSelf());
    EXPECT_LT(cell->node()->localScale.x, 1.24f);
    EXPECT_FLOAT_EQ(cell->node()->localScale.y, 1.24f);
    Frames(1);  // 0.15 s
    EXPECT_NEAR(cell->node()->localScale.x, 0.2f, 1e-4);
    EXPECT_TRUE(cell->shape->node()->activeSelf());
    EXPECT_EQ(SpriteName(cell->shape), "block_icon_09");
    EXPECT_EQ(SpriteName(cell->background), "ingame_block_normal");
    Frames(9);  // 0.3 s
    EXPECT_NEAR(cell->node()->localScale.x, 1.24f, 1e-4);
    EXPECT_EQ(TweenService::Current().CountFor(cell->node()), 0);
    EXPECT_TRUE(cell->IsFront());
}

TEST_F(BlockMotionTest, FrontWithoutAnimationKeepsThePictureOfTheOldFace) {
    Block* cell = MakeCell(7);
    cell->Back(false);
    EXPECT_EQ(SpriteName(cell->background), "ingame_block_back");
    // The value changes while the cell is face down. Without the animation the picture object is
    // only shown again, so the sprite of 7 stays although shapeNum is 9.
    cell->shapeNum = 9;
    cell->Front(false);
    EXPECT_TRUE(cell->shape->node()->activeSelf());
    EXPECT_EQ(SpriteName(cell->shape), "block_icon_07");
}

TEST_F(BlockMotionTest, BackTurnHidesThePictureAtItsNarrowestFrame) {
    Block* cell = MakeCell(7);
    cell->Back(true);
    Frames(8);
    EXPECT_TRUE(cell->shape->node()->activeSelf());
    Frames(1);
    EXPECT_FALSE(cell->shape->node()->activeSelf());
    EXPECT_EQ(SpriteName(cell->background), "ingame_block_back");
    cell->Flip(false);
    EXPECT_TRUE(cell->IsFront()) << "Flip after Back turns the cell face up";
}

TEST_F(BlockMotionTest, ShuffleTurnShowsBackThenTheNewPictureAndLastsSixTenths) {
    Block* cell = MakeCell(7);
    // A value of 1012 is drawn with the question icon and not with a numbered one.
    cell->shapeNum = 1012;
    cell->Shuffle();
    Frames(9);  // 0.15 s
    EXPECT_EQ(SpriteName(cell->background), "ingame_block_back");
    EXPECT_FALSE(cell->shape->node()->activeSelf());
    // 9 + 17 = 26 frames, one short of the second change of face at frame 27.
    Frames(17);  // 0.4333 s
    EXPECT_FALSE(cell->shape->node()->activeSelf());
    Frames(1);  // 0.45 s
    EXPECT_EQ(SpriteName(cell->background), "ingame_block_normal");
    EXPECT_EQ(SpriteName(cell->shape), "block_icon_question");
    // The one tween left is the final widening, which runs from 0.45 s to 0.6 s.
    EXPECT_EQ(TweenService::Current().CountFor(cell->node()), 1);
    Frames(9);  // 0.6 s
    EXPECT_EQ(TweenService::Current().CountFor(cell->node()), 0);
    EXPECT_NEAR(cell->node()->localScale.x, 1.0f, 1e-4);
}

TEST_F(BlockMotionTest, ATurnKeepsItsFaceAliveWhenTheCellIsSetAgain) {
    Block* cell = MakeCell(7);
    // A weak pointer watches the old face without owning it, so after SetBlock replaces the cell's
    // face only the running turn can be keeping it alive.
    std::weak_ptr<BlockBase> turning = cell->block;
    cell->Front(true);
    cell->SetBlock(5301, true);
    EXPECT_FALSE(turning.expired());
    // Set after SetBlock, so icon 08 can only appear if the old face reads the cell's value at the
    // moment of the swap.
    cell->shapeNum = 8;
    Frames(9);
    EXPECT_EQ(SpriteName(cell->shape), "block_icon_08") << "the old face acts on its cell";
    Frames(9);
    EXPECT_TRUE(turning.expired());
}

TEST_F(BlockMotionTest, TouchDownLiftsAndTouchUpPutsBackAndPops) {
    Block* cell = MakeCell(7);
    cell->TouchDown();
    // The lift works on imageRoot and leaves the cell's node alone. Both sorting orders rise by 5,
    // from 11 and 12 to 16 and 17, so the picture stays one above its background.
    EXPECT_EQ(cell->imageRoot->localPosition, (Vec3{0, 50, 0}));
    EXPECT_EQ(cell->imageRoot->localScale, (Vec3{1.5f, 1.5f, 1}));
    EXPECT_EQ(cell->background->sortingOrder, 16);
    EXPECT_EQ(cell->shape->sortingOrder, 17);

    cell->TouchUp();
    EXPECT_EQ(cell->imageRoot->localPosition, (Vec3{0, 0, 0}));
    EXPECT_EQ(cell->imageRoot->localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(cell->background->sortingOrder, 11);
    EXPECT_EQ(cell->shape->sortingOrder, 12);
    EXPECT_TRUE(cell->selectEffect->activeSelf());
    EXPECT_EQ(cell->selectEffect->localScale, (Vec3{1.5f, 1.5f, 1}));

    // A repeated pop would leave a second tween on the effect, so a count of one shows that the
    // call was ignored.
    cell->TouchUp();
    EXPECT_EQ(TweenService::Current().CountFor(cell->selectEffect), 1)
        << "a second TouchUp does nothing";

    SpriteRenderer* image = Child(cell->selectEffect, "Image");
    Frames(11);  // 0.183 s: the pop has ended and the pulse begins at half alpha
    EXPECT_NEAR(cell->selectEffect->localScale.x, 1.0f, 1e-4);
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    Frames(15);
    EXPECT_GT(image->color.a, 0.5f);
    EXPECT_EQ(TweenService::Current().CountFor(image), 1);

    cell->Press(false);
    EXPECT_FALSE(cell->selectEffect->activeSelf());
    // Hiding the effect need not end the pulse at once, so the test allows it 0.6 s before
    // counting tweens.
    Seconds(0.6);
    EXPECT_EQ(TweenService::Current().CountFor(image), 0) << "the pulse stops once hidden";
}

TEST_F(BlockMotionTest, TouchUpWithACompletionSkipsThePulse) {
    Block* cell = MakeCell(7);
    int completed = 0;
    cell->TouchDown();
    // Twelve frames outlast the pop. The completion has then run once, and no tween on the image
    // means that the pulse did not start.
    cell->TouchUp([&completed] { ++completed; });
    Frames(12);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(TweenService::Current().CountFor(Child(cell->selectEffect, "Image")), 0);
}

TEST_F(BlockMotionTest, HintMarkerPulsesAndStopsWithoutCompleting) {
    Block* cell = MakeCell(7);
    SpriteRenderer* glow = Child(cell->hintEffect, "Image2");
    cell->SetHintEffect(true);
    EXPECT_TRUE(cell->hintEffect->activeSelf());
    EXPECT_EQ(cell->hintEffect->localScale, (Vec3{0.9f, 0.9f, 1}));
    EXPECT_FLOAT_EQ(glow->color.a, 0.0f);
    Frames(9);  // half way through the first 0.3 s, linear
    EXPECT_NEAR(cell->hintEffect->localScale.x, 0.95f, 1e-3);
    EXPECT_NEAR(glow->color.a, 0.5f, 1e-3);
    // 9 + 27 = 36 frames are 0.6 s, one way out and one way back of 0.3 s each.
    Frames(27);  // 0.6 s: back at the start of the yoyo
    EXPECT_NEAR(cell->hintEffect->localScale.x, 0.9f, 1e-3);

    // This brings the scale to 0.95 again, midway between 0.9 and 1. A kill that jumped to either
    // end of the tween would be seen here.
    Frames(9);
    cell->SetHintEffect(false);
    EXPECT_FALSE(cell->hintEffect->activeSelf());
    EXPECT_EQ(TweenService::Current().CountFor(cell->hintEffect), 0);
    EXPECT_EQ(TweenService::Current().CountFor(glow), 0);
    EXPECT_NEAR(cell->hintEffect->localScale.x, 0.95f, 1e-3) << "killed where it stood";

    Block* plain = MakeCell(8);
    // Switching off a hint that was never on must be harmless and leave the marker hidden.
    plain->SetHintEffect(false);
    EXPECT_FALSE(plain->hintEffect->activeSelf());
}

TEST_F(BlockMotionTest, ShakeMovesTheCellAndEndsWhereItStarted) {
    Block* cell = MakeCell(7);
    cell->node()->localPosition = {100, 200, 0};
    cell->Shake();
    Frames(3);
    EXPECT_NE(cell->node()->localPosition, (Vec3{100, 200, 0}));
    // The offset may reach 15 units in any direction; the extra 0.001 absorbs rounding.
    EXPECT_LE(Vec3::Distance(cell->node()->localPosition, {100, 200, 0}), 15.0f + 1e-3f);
    Frames(10);
    EXPECT_EQ(cell->node()->localPosition, (Vec3{100, 200, 0}));
}

TEST_F(BlockMotionTest, RemovalEffectPlaysItsFramesAtOnePointThreeAndHidesItself) {
    Block* cell = MakeCell(7);
    auto* animation = cell->clearEffect->GetComponentInChildren<FrameAnimation>();
    ASSERT_NE(animation, nullptr);
    cell->Clear();
    cell->Hide();
    EXPECT_FALSE(cell->imageRoot->activeSelf());
    EXPECT_TRUE(cell->clearEffect->activeSelf());
    EXPECT_EQ(SpriteName(animation->target), "clear_fx_00");
    Frames(10);
    EXPECT_NE(SpriteName(animation->target), "clear_fx_00");
    // Eight frames of 0.05 s at time scale 1.3 last 0.3077 s, that is 19 frames.
    Frames(8);
    // After 18 frames, 0.3 s have passed. Each picture lasts 0.05 / 1.3 = 0.0385 s, so the eighth
    // one, number 07, is showing and has not run out yet.
    EXPECT_TRUE(cell->clearEffect->activeSelf());
    EXPECT_EQ(SpriteName(animation->target), "clear_fx_07");
    Frames(1);
    EXPECT_FALSE(cell->clearEffect->activeSelf());

    // Hide alone starts the effect again, and the animation must restart from its beginning to
    // last the full 19 frames once more.
    cell->Hide();
    EXPECT_TRUE(cell->clearEffect->activeSelf()) << "shown again, it plays again";
    Frames(19);
    EXPECT_FALSE(cell->clearEffect->activeSelf());
}

}  // namespace
}  // namespace velmora::testing
