/*
 * Places rectangles on a UI canvas and compares where they land with positions worked out by hand,
 * in canvas units from the bottom left and in screen pixels from the top left. The early tests
 * rely on the fixture's 720 x 1280 canvas at scale 1, where the two differ only by the flipped y
 * axis. The scaler tests call Restart with another screen size and build their rectangles
 * afterwards, so expected pixels carry the scale factor. Rectangles hang on canvasNode or below
 * it, since a node outside a canvas has no frame to lay out in.
 */
#include <cmath>

#include "UiFixture.h"

namespace velmora::testing {
namespace {

void ExpectRect(Rect expected, Rect actual, const std::string& what) {
    EXPECT_NEAR(expected.x, actual.x, 1e-3) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-3) << what;
    EXPECT_NEAR(expected.w, actual.w, 1e-3) << what;
    EXPECT_NEAR(expected.h, actual.h, 1e-3) << what;
}

// Size is the anchor span times the canvas plus sizeDelta, and position moves the pivot from the
// matching point of the anchor box. In the split case the box runs from 180 to 540 across and from
// 320 to 960 up, so the size is 360 x 640. Pivot (1, 0) picks (540, 320), position moves it to
// (545, 325), and the left edge is 545 - 360 = 185.
struct PlacementCase {
    // Also becomes the node's name and the text of a failed check.
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect canvasRect;  // bottom-left origin, y up
    Rect screenRect;  // top-left origin, y down (720 x 1280 screen, scale 1)
};

using UiLayoutTest = UiFixture;

TEST_F(UiLayoutTest, AnchorsPivotAndSizePlaceTheRectangle) {
    const PlacementCase cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         {310, 615, 100, 50},
         {310, 615, 100, 50}},
        {"top-left corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {10, -20},
         {100, 50},
         {10, 1210, 100, 50},
         {10, 20, 100, 50}},
        {"stretch with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-40, -100},
         {20, 50, 680, 1180},
         {20, 50, 680, 1180}},
        {"bottom bar",
         {0, 0},
         {1, 0},
         {.5f, 0},
         {0, 30},
         {-20, 80},
         {10, 30, 700, 80},
         {10, 1170, 700, 80}},
        {"split anchors, pivot right-bottom",
         {.25f, .25f},
         {.75f, .75f},
         {1, 0},
         {5, 5},
         {0, 0},
         {185, 325, 360, 640},
         {185, 315, 360, 640}},
    };
    for (const PlacementCase& c : cases) {
        RectTransform* rt =
            AddRect(canvasNode, c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
        ExpectRect(c.canvasRect, rt->CanvasRect(), c.name);
        // The flip takes the top edge from the canvas height: the bottom bar at y 30 with height
        // 80 starts at 1280 - 30 - 80 = 1170 on the screen.
        ExpectRect(c.screenRect, rt->ScreenRect(), c.name);
        // The local rectangle is measured from the pivot, so its corner is minus the pivot times
        // the size: (-360, 0) for the split case, whatever the position.
        Rect local = rt->rect();
        EXPECT_NEAR(-c.pivot.x * c.canvasRect.w, local.x, 1e-3) << c.name;
        EXPECT_NEAR(-c.pivot.y * c.canvasRect.h, local.y, 1e-3) << c.name;
    }
}

TEST_F(UiLayoutTest, NestedRectanglesFollowTheirParentPlainNodesAndScale) {
    RectTransform* panel = AddRect(canvasNode, "Panel", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 200});
    ExpectRect({520, 1080, 200, 200}, panel->CanvasRect(), "panel");
    // A node without a RectTransform fills its parent, so the child lays out in the panel.
    Node* plain = panel->node()->CreateChild("Plain");
    ExpectRect({520, 1080, 200, 200}, UICanvasRect(plain), "plain");
    // With anchors and pivot at the bottom left, the child sits 10 units in from the panel's
    // corner: 520 + 10 and 1080 + 10.
    RectTransform* child = AddRect(plain, "Child", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});
    ExpectRect({530, 1090, 50, 50}, child->CanvasRect(), "child");
    EXPECT_NEAR(-190, child->LocalPosition().x, 1e-3);  // from the panel's pivot (its top right)
    EXPECT_NEAR(-190, child->LocalPosition().y, 1e-3);

    // Scale grows the panel around its pivot and everything inside with it.
    panel->node()->localScale = {2, 2, 1};
    // The pivot at (720, 1280) stays put while 200 doubles to 400, so the corner moves to 720 -
    // 400 = 320 and 1280 - 400 = 880. The child's corner, 190 from the pivot on both axes, goes to
    // 380 from it: (340, 900).
    ExpectRect({320, 880, 400, 400}, panel->CanvasRect(), "scaled panel");
    ExpectRect({340, 900, 100, 100}, child->CanvasRect(), "child of scaled panel");
    // localPosition adds to the anchored position (node tweens move UI too).
    panel->node()->localScale = {1, 1, 1};
    // The scale is back at 1 first, so the move of 100 units is the one difference from the first
    // check: 520 - 100 = 420.
    panel->node()->localPosition = {-100, 0, 0};
    ExpectRect({420, 1080, 200, 200}, panel->CanvasRect(), "moved panel");
    // Round trip between the child's local space and canvas units.
    Vec2 canvasPoint = child->TransformPoint({5, 5});
    Vec2 back = child->InverseTransformPoint(canvasPoint);
    EXPECT_NEAR(5, back.x, 1e-3);
    EXPECT_NEAR(5, back.y, 1e-3);
}

TEST_F(UiLayoutTest, SetSizeKeepsAnchorsAndNodesOutsideACanvasHaveNoRectangle) {
    RectTransform* bar = AddRect(canvasNode, "Bar", {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 40});
    // SetSize reaches the size through sizeDelta alone. The anchors already span 720 units across,
    // so a width of 600 needs 600 - 720 = -120, while they span nothing upwards and the height
    // goes in as 80.
    bar->SetSize({600, 80});
    EXPECT_NEAR(-120, bar->sizeDelta.x, 1e-3);
    EXPECT_NEAR(80, bar->sizeDelta.y, 1e-3);
    Node* loose = engine->root().CreateChild("Loose");
    EXPECT_FALSE(ComputeUIFrame(loose).has_value());
}

// A match of 0 scales by width over 720 and 1 by height over 1280. The canvas size is the screen
// divided by that scale: 1536 x 2048 at match 1 gives 2048 / 1280 = 1.6 and a canvas of 960 x
// 1280.
struct ScalerCase {
    Vec2 screen;
    float match;  // what the game's rule picks
    float scale;
    Vec2 canvasSize;
};

TEST_F(UiLayoutTest, CanvasScalerFollowsWidthOrHeightAsTheGameRuleSays) {
    const ScalerCase cases[] = {
        {{1080, 1920}, 1, 1.5f, {720, 1280}},
        {{1080, 2400}, 0, 1.5f, {720, 1600}},
        {{1536, 2048}, 1, 1.6f, {960, 1280}},
        {{720, 1280}, 1, 1.0f, {720, 1280}},
    };
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        EXPECT_EQ(c.match, ScreenMatchWidthOrHeight(c.screen));
        EXPECT_NEAR(c.scale, ScreenResolutionRatio(c.screen), 1e-4);
        // The canvas must be restarted with the case's screen before its factor and size are read
        // or rectangles are added to it.
        Restart(c.screen, ScreenMatchWidthOrHeight(c.screen));
        EXPECT_NEAR(c.scale, canvas->ScaleFactor(), 1e-4);
        EXPECT_NEAR(c.canvasSize.x, canvas->Size().x, 1e-2);
        EXPECT_NEAR(c.canvasSize.y, canvas->Size().y, 1e-2);
        // A 100-unit square in the top-right corner covers 100 x scale pixels there.
        RectTransform* corner =
            AddRect(canvasNode, "Corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
        ExpectRect({c.screen.x - 100 * c.scale, 0, 100 * c.scale, 100 * c.scale},
                   corner->ScreenRect(), "corner");
        RectTransform* full =
            AddRect(canvasNode, "Full", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
        ExpectRect({0, 0, c.screen.x, c.screen.y}, full->ScreenRect(), "full");
    }
}

TEST_F(UiLayoutTest, MatchBetweenWidthAndHeightInterpolatesInLogSpace) {
    Vec2 screen{1536, 2048};
    // Halfway in log space is the geometric mean, about 1.848 here. A plain average of the two
    // ratios would be about 1.867, well outside the tolerance.
    float expected = std::sqrt((1536.0f / 720.0f) * (2048.0f / 1280.0f));
    EXPECT_NEAR(expected, CanvasScaler::ScaleFactorFor(screen, {720, 1280}, 0.5f), 1e-4);
    EXPECT_NEAR(1536.0f / 720.0f, CanvasScaler::ScaleFactorFor(screen, {720, 1280}, 0.0f), 1e-4);
    // Without a scaler a canvas is one pixel per unit.
    Restart(screen, 1);
    canvasNode->GetComponent<CanvasScaler>()->Destroy();
    // The restart left a factor of 2048 / 1280 = 1.6, so the check after this frame fails if the
    // canvas keeps the old value once its scaler is gone.
    Frames(1);
    EXPECT_FLOAT_EQ(1.0f, canvas->ScaleFactor());
}

}  // namespace
}  // namespace velmora::testing
