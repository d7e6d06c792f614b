/*
 * Checks how SliceSprite cuts a bordered sprite into nine parts, each pairing a source rectangle
 * in the texture with a target rectangle on the screen. The parts run row by row from the top
 * left, so part 0 is the top-left corner, 4 the middle and 8 the bottom-right corner.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Drawable.h"

namespace velmora::testing {
namespace {

Sprite FramedSprite(SpriteBorder border) {
    Sprite sprite;
    // The source does not start at the texture's origin, so a part that forgets the offset gets a
    // wrong position.
    sprite.source = {100, 200, 40, 40};
    sprite.border = border;
    return sprite;
}

void ExpectRect(Rect expected, Rect actual, const char* what) {
    EXPECT_FLOAT_EQ(expected.x, actual.x) << what;
    EXPECT_FLOAT_EQ(expected.y, actual.y) << what;
    EXPECT_FLOAT_EQ(expected.w, actual.w) << what;
    EXPECT_FLOAT_EQ(expected.h, actual.h) << what;
}

TEST(SpriteSliceTest, CornersKeepTheirScaledSizeAndTheMiddleStretches) {
    const auto parts = SliceSprite(FramedSprite({10, 10, 10, 10}), {0, 0, 200, 100}, 2.0f);
    ExpectRect({100, 200, 10, 10}, parts[0].source, "top-left source");
    ExpectRect({0, 0, 20, 20}, parts[0].target, "top-left corner doubled");
    ExpectRect({110, 210, 20, 20}, parts[4].source, "middle source");
    // A border of 10 at scale 2 takes 20 from each side, which leaves 200 - 40 = 160 by 100 - 40 =
    // 60.
    ExpectRect({20, 20, 160, 60}, parts[4].target, "middle stretched");
    ExpectRect({130, 230, 10, 10}, parts[8].source, "bottom-right source");
    ExpectRect({180, 80, 20, 20}, parts[8].target, "bottom-right corner");
}

TEST(SpriteSliceTest, BordersWiderThanHalfTheRectangleMeetInTheMiddle) {
    const auto parts = SliceSprite(FramedSprite({10, 10, 10, 10}), {0, 0, 30, 100}, 4.0f);
    EXPECT_FLOAT_EQ(15, parts[0].target.w);  // 40 wanted, half of 30 allowed
    EXPECT_FLOAT_EQ(0, parts[1].target.w);   // nothing left for the top edge
    EXPECT_FLOAT_EQ(15, parts[2].target.w);
    // Each axis is limited by itself: 40 + 40 fits into 100, so the height keeps its full borders.
    EXPECT_FLOAT_EQ(40, parts[0].target.h);  // the height has room for both borders
}

TEST(SpriteSliceTest, SeamsFallOnWholePixels) {
    const auto parts =
        SliceSprite(FramedSprite({10, 10, 10, 10}), {0.4f, 0.6f, 99.3f, 50.2f}, 1.3f);
    for (int i = 0; i < 8; ++i) {
        const Rect& a = parts[i].target;
        // The last column has no part to its right; index i + 1 would be the start of the next
        // row.
        if (i % 3 != 2) {
            EXPECT_FLOAT_EQ(a.x + a.w, parts[i + 1].target.x) << "part " << i;
        }
        EXPECT_FLOAT_EQ(a.x, std::round(a.x)) << "part " << i;
        EXPECT_FLOAT_EQ(a.y + a.h, std::round(a.y + a.h)) << "part " << i;
    }
}

TEST(SpriteSliceTest, ASideWithoutBorderLeavesItsPartsEmpty) {
    const auto parts = SliceSprite(FramedSprite({0, 10, 10, 0}), {0, 0, 200, 100}, 1.0f);
    for (int row = 0; row < 3; ++row) {
        EXPECT_FLOAT_EQ(0, parts[row * 3].source.w) << "left column, row " << row;
        EXPECT_FLOAT_EQ(0, parts[row * 3].target.w) << "left column, row " << row;
    }
    // Only the top and right sides have a border here, so the middle keeps 30 of the 40 source
    // pixels on each axis.
    ExpectRect({100, 210, 30, 30}, parts[4].source, "middle source runs to the left edge");
    ExpectRect({0, 10, 190, 90}, parts[4].target, "middle target runs to the left edge");
}

}  // namespace
}  // namespace velmora::testing
