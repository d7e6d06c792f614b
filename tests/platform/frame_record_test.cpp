/*
 * Checks that a recorder of draw commands can tell whether the frame just recorded equals the one
 * before it, and that its commands can be read back in order. A plain struct describes a frame and
 * one helper replays it into the recorder, so two frames differ only where their structs do. Each
 * parameterised case supplies one edit to that struct, and a shared body records frames before and
 * after the edit. The comparison concerns the latest two recordings, so the order of recordings
 * matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/FrameRecord.h"

namespace velmora::testing {
namespace {

constexpr Vec2 kCorners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// One frame of a quad, a line and a text, changed by the case.
struct FrameContent {
    Color clear{0.1f, 0.1f, 0.1f, 1};
    int texture = 2;
    Rect source{0, 0, 10, 10};
    // Takes the place of the quad's third corner; the default completes the 10 by 10 square of
    // kCorners.
    Vec2 corner{10, 10};
    // Shared by the quad and the line, so the TintAlpha case alters two commands at once.
    Color tint;
    std::vector<Vec2> line{{0, 0}, {5, 5}};
    float lineWidth = 4;
    std::string text = "00:05";
    Rect textBox{0, 0, 100, 20};
    bool withText = true;
};

// Begin starts a new frame and makes the previous recording the one to compare with, so each call
// here is one whole frame. No closing call follows the last Add.
void Record(FrameRecord& record, const FrameContent& content) {
    record.Begin(content.clear);
    Vec2 corners[4] = {kCorners[0], kCorners[1], content.corner, kCorners[3]};
    record.AddQuad(content.texture, content.source, corners, content.tint);
    record.AddLine(content.line, content.lineWidth, content.tint);
    if (content.withText) {
        TextDraw text;
        text.text = content.text;
        text.box = content.textBox;
        record.AddText(text);
    }
}

struct ChangeCase {
    std::string name;
    std::function<void(FrameContent&)> change;
};

class FrameRecordChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(FrameRecordChangeTest, AnyChangeMakesTheFrameDifferentAndTheSameFrameAgainIsStill) {
    FrameRecord record;
    FrameContent first;
    Record(record, first);
    EXPECT_FALSE(record.SameAsLast()) << "the first frame has nothing before it";
    Record(record, first);
    EXPECT_TRUE(record.SameAsLast());

    FrameContent changed = first;
    GetParam().change(changed);
    Record(record, changed);
    EXPECT_FALSE(record.SameAsLast());
    Record(record, changed);
    EXPECT_TRUE(record.SameAsLast());
    // This content was recorded earlier, but not immediately before, so it must count as
    // different.
    Record(record, first);
    EXPECT_FALSE(record.SameAsLast());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameRecordChangeTest,
    ::testing::Values(ChangeCase{"ClearColour", [](FrameContent& c) { c.clear.g = 0.2f; }},
                      ChangeCase{"Texture", [](FrameContent& c) { c.texture = 3; }},
                      ChangeCase{"Source", [](FrameContent& c) { c.source.x = 1; }},
                      ChangeCase{"Corner", [](FrameContent& c) { c.corner.x = 10.5f; }},
                      ChangeCase{"TintAlpha", [](FrameContent& c) { c.tint.a = 0.99f; }},
                      ChangeCase{"LinePoint", [](FrameContent& c) { c.line[1].y = 6; }},
                      ChangeCase{"LineLonger",
                                 [](FrameContent& c) {
                                     // The first two points stay equal; only the count, now 3, and
                                     // the added point differ.
                                     c.line.push_back({9, 9});
                                 }},
                      ChangeCase{"LineWidth", [](FrameContent& c) { c.lineWidth = 5; }},
                      ChangeCase{"TextString", [](FrameContent& c) { c.text = "00:06"; }},
                      ChangeCase{"TextBox", [](FrameContent& c) { c.textBox.y = 1; }},
                      ChangeCase{"TextGone", [](FrameContent& c) { c.withText = false; }}),
    [](const auto& info) { return info.param.name; });

// What was recorded is what a backend draws, in order, with the texts' strings.
TEST(FrameRecordTest, KeepsTheCommandsInOrderWithTheirValues) {
    FrameRecord record;
    FrameContent content;
    Record(record, content);
    ASSERT_EQ(record.commands().size(), 3u);
    EXPECT_EQ(record.commands()[0].kind, FrameRecord::Kind::Quad);
    EXPECT_EQ(record.commands()[1].kind, FrameRecord::Kind::Line);
    EXPECT_EQ(record.commands()[2].kind, FrameRecord::Kind::Text);
    EXPECT_EQ(record.quads()[0].texture, 2);
    EXPECT_EQ(record.quads()[0].corners[2], content.corner);
    const FrameRecord::Line& line = record.lines()[0];
    ASSERT_EQ(line.pointCount, 2u);
    // A line holds no points itself: firstPoint is an index into the record's point list, so its
    // second point is at firstPoint + 1.
    EXPECT_EQ(record.points()[line.firstPoint + 1], (Vec2{5, 5}));
    ASSERT_EQ(record.TextCount(), 1u);
    EXPECT_EQ(record.texts()[0].text, "00:05");

    // A frame with fewer texts counts only its own.
    content.withText = false;
    Record(record, content);
    EXPECT_EQ(record.TextCount(), 0u);
    EXPECT_EQ(record.commands().size(), 2u);
}

}  // namespace
}  // namespace velmora::testing
