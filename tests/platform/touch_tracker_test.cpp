/*
 * Checks how TouchTracker turns presses, moves and releases into the touches of successive frames.
 * The events are stored until Frame is called, and Report calls it once, so every Report stands
 * for one frame and uses it up. A touch shows one phase per frame, which is why the number and
 * order of the Report calls matter as much as the events between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Input.h"

namespace velmora::testing {
namespace {

// A frame's touches as "phase@x", in the order they are reported.
std::vector<std::string> Report(TouchTracker& tracker) {
    std::vector<std::string> seen;
    for (const Touch& touch : tracker.Frame()) {
        const char* phase = touch.phase == TouchPhase::Began      ? "began"
                            : touch.phase == TouchPhase::Moved    ? "moved"
                            : touch.phase == TouchPhase::Ended    ? "ended"
                            : touch.phase == TouchPhase::Canceled ? "canceled"
                                                                  : "still";
        // Only the x position is kept, cut to a whole number, so the tests tell touches apart by
        // x.
        seen.push_back(std::string(phase) + "@" +
                       std::to_string(static_cast<int>(touch.position.x)));
    }
    return seen;
}

using Seen = std::vector<std::string>;

TEST(TouchTrackerTest, ATouchBeginsMovesAndEndsOnce) {
    TouchTracker tracker;
    tracker.Press(0, {10, 0});
    EXPECT_EQ(Report(tracker), (Seen{"began@10"}));
    EXPECT_EQ(Report(tracker), (Seen{"still@10"}));
    tracker.Move(0, {20, 0});
    EXPECT_EQ(Report(tracker), (Seen{"moved@20"}));
    tracker.Release(0, {30, 0});
    // The release brings its own position, so the touch ends at 30 without a separate move.
    EXPECT_EQ(Report(tracker), (Seen{"ended@30"}));
    EXPECT_EQ(Report(tracker), (Seen{}));
}

TEST(TouchTrackerTest, APressAndReleaseInOneFrameBeginThenEnd) {
    TouchTracker tracker;
    tracker.Press(0, {10, 0});
    tracker.Release(0, {10, 0});
    EXPECT_EQ(Report(tracker), (Seen{"began@10"}));
    // The end is held back for a frame; otherwise a quick tap would never be seen to begin.
    EXPECT_EQ(Report(tracker), (Seen{"ended@10"}));
    EXPECT_EQ(Report(tracker), (Seen{}));
}

// A finger number freed and taken again before its release was reported: both touches are seen
// whole, the earlier one ending before the later one begins.
TEST(TouchTrackerTest, AFingerNumberTakenAgainBeforeItsEndWasReportedKeepsBothTouches) {
    TouchTracker tracker;
    tracker.Press(0, {10, 0});
    EXPECT_EQ(Report(tracker), (Seen{"began@10"}));
    tracker.Release(0, {10, 0});
    tracker.Press(0, {300, 0});
    EXPECT_EQ(Report(tracker), (Seen{"ended@10", "began@300"}));
    tracker.Release(0, {300, 0});
    EXPECT_EQ(Report(tracker), (Seen{"ended@300"}));
    EXPECT_EQ(Report(tracker), (Seen{}));
}

TEST(TouchTrackerTest, TwoTapsOfOneFingerInOneFrameAreTwoTouches) {
    TouchTracker tracker;
    tracker.Press(0, {10, 0});
    tracker.Release(0, {10, 0});
    tracker.Press(0, {300, 0});
    tracker.Release(0, {300, 0});
    // Two taps need three frames: the first begins, then it ends while the second begins, then the
    // second ends. The second tap waits because both use finger 0.
    EXPECT_EQ(Report(tracker), (Seen{"began@10"}));
    EXPECT_EQ(Report(tracker), (Seen{"ended@10", "began@300"}));
    EXPECT_EQ(Report(tracker), (Seen{"ended@300"}));
    EXPECT_EQ(Report(tracker), (Seen{}));
}

TEST(TouchTrackerTest, ASecondPressOfAHeldFingerOnlyMovesIt) {
    TouchTracker tracker;
    tracker.Press(0, {10, 0});
    EXPECT_EQ(Report(tracker), (Seen{"began@10"}));
    tracker.Press(0, {40, 0});
    // The new position is taken over, but the finger never left, so no second touch begins and the
    // phase is still.
    EXPECT_EQ(Report(tracker), (Seen{"still@40"}));
}

}  // namespace
}  // namespace velmora::testing
