#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/core/FramePacer.h"

namespace velmora::testing {
namespace {

// Time that moves only when the loop works or sleeps, counted in microseconds.
struct FakeTime {
    std::uint64_t now = 1'000'000;
    int reads = 0;
    int sleeps = 0;

    FramePacer::TimeSource Source() {
        return {[this] {
                    ++reads;
                    return now;
                },
                1'000'000,
                [this](std::uint32_t milliseconds) {
                    ++sleeps;
                    now += std::uint64_t{milliseconds} * 1000;
                }};
    }
};

struct PacingCase {
    std::string name;
    bool vsync;
    // What a frame takes between two calls: the game's work, plus the wait in the present when
    // vertical sync holds the loop.
    std::uint64_t frameMicros;
    bool keepsVsync;
};

class FramePacerTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacerTest, FramesComeAtTheTargetRateWithoutSpinning) {
    const PacingCase& c = GetParam();
    FakeTime time;
    FramePacer pacer(time.Source(), c.vsync);
    int givenUp = 0;
    pacer.onVsyncGivenUp = [&givenUp] { ++givenUp; };

    constexpr int kFrames = FramePacer::kCheckFrames * 4;
    double lastDelta = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        time.now += c.frameMicros;
        lastDelta = pacer.NextFrame(60, 0.1);
    }

    EXPECT_EQ(pacer.vsync(), c.keepsVsync);
    EXPECT_EQ(givenUp, c.vsync && !c.keepsVsync ? 1 : 0);
    // Never more than two looks at the clock a frame: nothing spins on it.
    EXPECT_LE(time.reads, 2 * kFrames + 1);
    if (c.keepsVsync) {
        EXPECT_EQ(time.sleeps, 0);
        EXPECT_NEAR(lastDelta, c.frameMicros / 1e6, 1e-9);
    } else {
        // Sleeping in whole milliseconds keeps the beat: a frame is 1/60 s to within one.
        EXPECT_NEAR(lastDelta, 1.0 / 60.0, 0.001);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FramePacerTest,
    ::testing::Values(PacingCase{"NoVsyncSleeps", false, 2000, false},
                      PacingCase{"VsyncThatWaitsIsTrusted", true, 16667, true},
                      PacingCase{"VsyncThatDoesNotWaitIsGivenUp", true, 1000, false},
                      PacingCase{"VsyncOfAFasterScreenIsGivenUp", true, 8333, false}),
    [](const auto& info) { return info.param.name; });

TEST(FramePacerStallTest, AStalledFrameCountsAsTheLongestFrameAndTheBeatStartsAgain) {
    FakeTime time;
    FramePacer pacer(time.Source(), false);
    pacer.NextFrame(60, 0.1);
    time.now += 2'000'000;
    EXPECT_DOUBLE_EQ(pacer.NextFrame(60, 0.1), 0.1);
    // The frames after it are not rushed to catch up.
    time.now += 1000;
    EXPECT_NEAR(pacer.NextFrame(60, 0.1), 1.0 / 60.0, 0.001);
}

// A frame that was not presented (nothing on it changed) was not held back by vertical sync: the
// pacer sleeps to its beat instead, and working vertical sync is not given up for such frames.
TEST(FramePacerStillFrameTest, StillFramesSleepToTheBeatAndKeepVsync) {
    FakeTime time;
    FramePacer pacer(time.Source(), true);
    int givenUp = 0;
    pacer.onVsyncGivenUp = [&givenUp] { ++givenUp; };
    double lastStillDelta = 0;
    for (int frame = 0; frame < FramePacer::kCheckFrames * 6; ++frame) {
        // Every third frame is presented and waits in the present; the others return at once.
        const bool presented = frame % 3 == 0;
        time.now += presented ? 16667 : 500;
        const double delta = pacer.NextFrame(60, 0.1, presented);
        if (!presented) {
            lastStillDelta = delta;
        }
    }
    EXPECT_TRUE(pacer.vsync());
    EXPECT_EQ(givenUp, 0);
    EXPECT_GT(time.sleeps, 0);
    EXPECT_NEAR(lastStillDelta, 1.0 / 60.0, 0.001);
}

}  // namespace
}  // namespace velmora::testing
