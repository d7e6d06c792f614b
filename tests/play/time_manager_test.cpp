/*
 * Checks a clock that reports whole seconds through a callback. The fixture collects each reported
 * time in a list, so the tests can see when a report came as well as its value. Starting reports
 * the current time at once, and the next report follows a full second later.
 */
#include <gtest/gtest.h>

#include <vector>

#include "play/TimeManager.h"
#include "support/EngineFixture.h"

namespace velmora {
namespace {

class TimeManagerTest : public testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        timer = engine->root().CreateChild("Timer")->AddComponent<TimeManager>();
        timer->onTimeCallback.Add([this](float time) { told.push_back(time); });
    }
    TimeManager* timer = nullptr;
    std::vector<float> told;
};

TEST_F(TimeManagerTest, TellsTheTimeAtOnceAndThenEverySecond) {
    timer->StartTimer();
    EXPECT_EQ(told, (std::vector<float>{0}));
    Seconds(2.0);
    EXPECT_EQ(told, (std::vector<float>{0, 1, 2}));
}

TEST_F(TimeManagerTest, AStopDropsThePartOfASecondThatHadPassed) {
    timer->StartTimer();
    Seconds(3.7);
    timer->StopTimer();
    EXPECT_EQ(timer->GetTime(), 3.0f);
    // Time spent stopped adds nothing, and the 0.7 seconds from before the stop are gone. The 4
    // therefore comes a whole second after the restart, not after 0.3.
    Seconds(5.0);
    told.clear();
    timer->StartTimer();
    EXPECT_EQ(told, (std::vector<float>{3}));
    Seconds(0.95);
    EXPECT_EQ(told.size(), 1u);
    Seconds(0.05);
    EXPECT_EQ(told, (std::vector<float>{3, 4}));
}

TEST_F(TimeManagerTest, CountsRealTimeWhileTheGameClockIsStopped) {
    // With the time scale at 0 a count based on game time would stay at 0.
    engine->clock().SetTimeScale(0);
    timer->StartTimer();
    Seconds(2.0);
    EXPECT_EQ(timer->GetTime(), 2.0f);
}

TEST_F(TimeManagerTest, StartingTwiceKeepsOneCount) {
    timer->StartTimer();
    timer->StartTimer();
    Seconds(3.0);
    EXPECT_EQ(timer->GetTime(), 3.0f);
}

TEST_F(TimeManagerTest, InitStopsAndClearsWhileResetOnlyClears) {
    timer->StartTimer();
    Seconds(2.0);
    timer->InitTimer();
    told.clear();
    Seconds(2.0);
    EXPECT_EQ(timer->GetTime(), 0.0f);
    EXPECT_TRUE(told.empty());

    timer->StartTimer();
    Seconds(2.0);
    timer->ResetTimer();
    Seconds(1.0);
    EXPECT_EQ(timer->GetTime(), 1.0f) << "a running count goes on from 0";
}

}  // namespace
}  // namespace velmora
