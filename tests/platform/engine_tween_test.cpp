/*
 * Checks the easing curves and the life of a tween: moving, looping, delay, completion and being
 * killed. Apart from the curve table, each test starts a tween, advances the engine in frames of
 * 1/60 s and compares the value with what that many frames should give. Most tweens here are
 * linear, so the expected value is simply the elapsed share of the duration. The address passed as
 * a tween's target is also the key by which Kill finds it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Tween.h"
#include "support/EngineFixture.h"

namespace velmora {
namespace {

using testing::EngineFixture;

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The values follow from the curves: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and
    // OutQuint at 0.5 is 1 - 0.5^5 = 0.96875. InOutBack at 0.25 is negative because that curve
    // first dips below its start.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},         {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.146447f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBack, 0.5f, 0.5f},       {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::OutBack, 1.0f, 1.0f},         {Ease::OutCubic, 0.5f, 0.875f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f)
            << static_cast<int>(c.ease) << " at " << c.t;
        // Whatever a curve does in between, it must start at 0 and end at 1, or a tween would jump
        // at its ends.
        EXPECT_NEAR(Evaluate(c.ease, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(Evaluate(c.ease, 1.0f), 1.0f, 1e-5f);
    }
}

class TweenTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        node = engine->root().CreateChild("Target");
    }
    Node* node = nullptr;
    float value = 0;
    // Starts a linear tween on the fixture's `value`. It returns the tween by reference so that a
    // test can chain further settings before the first frame runs.
    Tween& Value(float to, float duration) {
        return DOFloat(
                   &value, [this] { return value; }, [this](float v) { value = v; }, to, duration)
            .SetEase(Ease::Linear);
    }
};

TEST_F(TweenTest, MovesTheValueOverItsDuration) {
    Value(1.0f, 0.5f);
    // 15 frames are 0.25 s, half of the duration.
    Frames(15);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(engine->tweens().ActiveCount(), 0u);
}

// Starts its tween from inside Update, in frame 2 only, so that a test can see whether a tween
// made in mid-frame already moves in that frame.
class TweenMaker : public Behaviour {
  public:
    float value = 0;
    void Update() override {
        if (Engine::Current().clock().frameCount() == 2) {
            DOFloat(
                &value, [this] { return value; }, [this](float v) { value = v; }, 1, 0.5f)
                .SetEase(Ease::Linear);
        }
    }
};

TEST_F(TweenTest, ATweenMadeDuringAFrameFirstMovesInTheNext) {
    auto* maker = engine->root().CreateChild("Maker")->AddComponent<TweenMaker>();
    Frames(2);
    EXPECT_FLOAT_EQ(maker->value, 0.0f);
    Frames(1);
    // One frame of progress: 1/60 s out of 0.5 s is 1/30.
    EXPECT_NEAR(maker->value, 1.0f / 30, 1e-5f);
}

TEST_F(TweenTest, YoyoGoesOutAndBackWithAStepCallbackAtEachLoopEnd) {
    std::vector<float> atSteps;
    bool completed = false;
    Value(10.0f, 0.25f)
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete([&] { atSteps.push_back(value); })
        .OnComplete([&] { completed = true; });
    // 0.25 s is 15 frames, so this ends the way out. The step callback reads `value` when it runs,
    // so the recorded 10 shows that the end value is set before the call.
    Frames(15);
    EXPECT_EQ(atSteps, (std::vector<float>{10.0f}));
    // 8 of the 15 frames back: 10 - 80/15 is about 4.67. The 7 that follow bring it to 0 and
    // complete the tween.
    Frames(8);
    EXPECT_NEAR(value, 10.0f - 8 * 10.0f / 15, 1e-3f);
    Frames(7);
    EXPECT_EQ(atSteps, (std::vector<float>{10.0f, 0.0f}));
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, RestartLoopsJumpBackToTheStart) {
    int steps = 0;
    Value(1.0f, 0.1f).SetLoops(3, LoopType::Restart).OnStepComplete([&] { ++steps; });
    // A loop of 0.1 s is 6 frames. Three more frames are half of the second loop, which gives 0.5
    // only if the value restarted from 0.
    Frames(6);
    EXPECT_EQ(steps, 1);
    Frames(3);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    Frames(20);
    EXPECT_EQ(steps, 3);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledByTarget) {
    int steps = 0;
    bool completed = false;
    Value(1.0f, 0.1f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        completed = true;
    });
    // 600 frames are 10 s, about 100 loops of 0.1 s; the bound of 50 leaves plenty of room. A loop
    // count of -1 never completes, so only Kill ends this tween.
    Frames(600);
    EXPECT_GT(steps, 50);
    EXPECT_EQ(engine->tweens().Kill(&value), 1);
    float stoppedAt = value;
    Frames(10);
    EXPECT_FLOAT_EQ(value, stoppedAt);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndRunsTheCallback) {
    bool completed = false;
    Value(4.0f, 1.0f).OnComplete([&] { completed = true; });
    Frames(10);
    // The second argument makes Kill finish the tween: the value goes to its end and OnComplete
    // runs, unlike the plain Kill of the endless loop.
    engine->tweens().Kill(&value, true);
    EXPECT_FLOAT_EQ(value, 4.0f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, CompletionRunsInTheOrderTheTweensFinish) {
    // The tween on `a` is made first but lasts twice as long, so the order of creation would give
    // the opposite result.
    std::vector<std::string> order;
    float a = 0;
    float b = 0;
    DOFloat(
        &a, [&] { return a; }, [&](float v) { a = v; }, 1, 0.2f)
        .OnComplete([&] { order.push_back("a"); });
    DOFloat(
        &b, [&] { return b; }, [&](float v) { b = v; }, 1, 0.1f)
        .OnComplete([&] { order.push_back("b"); });
    Frames(30);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
}

TEST_F(TweenTest, DelayAndTimeScale) {
    // At scale 2 the 0.5 s delay passes in 0.25 s, 15 frames, and the 0.5 s of movement takes
    // another 15.
    Value(1.0f, 0.5f).SetDelay(0.5f).SetTimeScale(2.0f);
    Frames(15);
    EXPECT_FLOAT_EQ(value, 0.0f) << "the delay runs at the tween's own time scale too";
    Frames(15);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, GameTimeTweensStopWithTheClockAndUnscaledOnesDoNot) {
    float real = 0;
    Value(1.0f, 0.5f);
    DOFloat(
        &real, [&] { return real; }, [&](float v) { real = v; }, 1, 0.5f)
        .SetUnscaled(true);
    engine->clock().SetTimeScale(0);
    // 40 frames are more than the 30 that the unscaled tween needs.
    Frames(40);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(real, 1.0f);
}

TEST_F(TweenTest, FreeingTheTargetKillsItsTweens) {
    DOLocalMove(node, {100, 0, 0}, 1.0f);
    Frames(5);
    node->Destroy();
    Frames(1);
    EXPECT_EQ(engine->tweens().ActiveCount(), 0u);
    Frames(5);  // nothing may touch the freed node (the sanitizer build would see it)
}

TEST_F(TweenTest, ShakesEndWhereTheyStarted) {
    // A start away from the origin tells a return to the start from a reset to zero.
    node->localPosition = {10, 20, 0};
    node->localScale = {1, 1, 1};
    DOShakePosition(node, {0.2f, 15.0f, 50, 90.0f, false, true});
    Node* other = engine->root().CreateChild("Other");
    DOShakeScale(other, {0.3f, 0.5f, 10, 90.0f, false, true});
    Frames(3);
    EXPECT_NE(node->localPosition, (Vec3{10, 20, 0})) << "it moves while it runs";
    float farthest = 0;
    // The samples are taken after frames 3 to 10, inside the 12 frames that a 0.2 s shake lasts.
    for (int i = 0; i < 8; ++i) {
        farthest = std::max(farthest, Vec3::Distance(node->localPosition, {10, 20, 0}));
        Frames(1);
    }
    EXPECT_LE(farthest, 15.0f + 1e-3f);
    Frames(30);
    // Exact equality on purpose: the end must put back the starting value itself, with no rounding
    // left over from the offsets.
    EXPECT_EQ(node->localPosition, (Vec3{10, 20, 0}));
    EXPECT_EQ(other->localScale, (Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace velmora
