#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"
#include "support/BytesOf.h"

namespace velmora {
namespace {

using QuadRecord = HeadlessRenderer::QuadRecord;

using testing::BytesOf;

// Upright quads at places and sizes where the width worked out from the corners is not the
// width given (x + w - x rounds), so that a record made without the corners would differ.
const Rect kTargets[] = {
    {0, 0, 10, 20},
    {0.1f, 0.2f, 0.3f, 0.7f},
    {1000.37f, 333.33f, 0.01f, 12.345f},
    {-17.5f, -0.3f, 123.456f, 7.77f},
    {16777000, 3, 1.5f, 2.25f},
};

void Corners(Rect r, Vec2 (&corners)[4]) {
    corners[0] = {r.x, r.y};
    corners[1] = {r.x + r.w, r.y};
    corners[2] = {r.x + r.w, r.y + r.h};
    corners[3] = {r.x, r.y + r.h};
}

// The headless records of an upright quad are those of the same quad given by its corners, to
// the bit, so that a frame drawn either way is the same frame.
TEST(UprightQuadTest, HeadlessRecordsTheSameBoxAsForTheCorners) {
    for (const Rect& target : kTargets) {
        HeadlessRenderer byCorners;
        HeadlessRenderer upright;
        Vec2 corners[4];
        Corners(target, corners);
        const Rect source{1, 2, 3, 4};
        const Color tint{0.5f, 0.25f, 1, 0.75f};
        byCorners.BeginFrame({});
        byCorners.DrawQuad(7, source, corners, tint);
        byCorners.EndFrame();
        upright.BeginFrame({});
        upright.DrawUprightQuad(7, source, target, tint);
        upright.EndFrame();
        ASSERT_EQ(1u, upright.quadRecordsLastFrame.size());
        EXPECT_EQ(BytesOf(byCorners.quadRecordsLastFrame[0]),
                  BytesOf(upright.quadRecordsLastFrame[0]))
            << target.x << ", " << target.y << ", " << target.w << ", " << target.h;
    }
}

// A backend that draws only quads given by their corners gets an upright quad as its four
// corners, top-left first and clockwise on the screen.
class CornerRecorder : public RenderBackend {
  public:
    int LoadTexture(const std::string&, int&, int&) override { return -1; }
    void BeginFrame(Color) override {}
    void DrawQuad(int, Rect, const Vec2 (&corners)[4], Color) override {
        seen.assign(std::begin(corners), std::end(corners));
    }
    void DrawPolyline(const std::vector<Vec2>&, float, Color) override {}
    void DrawText(const TextDraw&) override {}
    Vec2 MeasureText(const std::string&, FontStyle, float) override { return {}; }
    void EndFrame() override {}
    bool SaveScreenshot(const std::string&) override { return false; }
    std::vector<Vec2> seen;
};

TEST(UprightQuadTest, ABackendWithoutItsOwnGetsTheCornersInOrder) {
    for (const Rect& target : kTargets) {
        CornerRecorder renderer;
        renderer.DrawUprightQuad(1, {}, target, {});
        Vec2 corners[4];
        Corners(target, corners);
        EXPECT_EQ(renderer.seen, std::vector<Vec2>(std::begin(corners), std::end(corners)));
    }
}

}  // namespace
}  // namespace velmora
