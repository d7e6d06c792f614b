/*
 * Runs parsed scripts inside the engine and checks the frame, place and finger of the input that
 * comes out. Play parses a text and hands a ScriptPlayer to the engine as a module; Record then
 * steps the engine and collects touches and back keys, which WithPhase filters for the checks.
 * Tests that need another screen size restart the engine before calling Play, so that the module
 * joins the engine that is then stepped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/ScriptPlayer.h"
#include "support/EngineFixture.h"

namespace velmora {
namespace {

// What the game saw of a finger in one frame.
struct Seen {
    // The clock's frame count read after the frame has run, so the first frame of a test is 1.
    std::uint64_t frame;
    TouchPhase phase;
    Vec2 position;
    int finger;
};

class ScriptPlayerTest : public testing::EngineFixture {
  protected:
    void Play(const std::string& text) {
        ParsedScript script = ParseScript(text, "test.txt");
        ASSERT_TRUE(script.ok()) << script.error;
        auto player = std::make_unique<ScriptPlayer>(std::move(script.steps));
        // The pointer has to be taken before the move below, which leaves the unique_ptr empty.
        player_ = player.get();
        engine->AddModule(std::move(player));
    }

    // Steps frames and records every touch and back key the input state showed.
    void Record(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Frames are stepped singly because the input state shows one frame's touches at a
            // time; a longer step would lose those in between.
            Frames(1);
            std::uint64_t frame = engine->clock().frameCount();
            for (const Touch& touch : engine->input().touches()) {
                seen_.push_back({frame, touch.phase, touch.position, touch.fingerId});
            }
            if (engine->input().backKeyDown()) {
                backFrames_.push_back(frame);
            }
        }
    }

    std::vector<Seen> WithPhase(TouchPhase phase) const {
        std::vector<Seen> found;
        for (const Seen& s : seen_) {
            if (s.phase == phase) {
                found.push_back(s);
            }
        }
        return found;
    }

    // Not owned: the engine holds the player once Play has added it.
    ScriptPlayer* player_ = nullptr;
    std::vector<Seen> seen_;
    std::vector<std::uint64_t> backFrames_;
};

TEST_F(ScriptPlayerTest, EachStepArrivesInTheFrameOfItsTime) {
    // At 60 frames per second, frame n ends at n/60 s: 0.5 s is frame 30, 0.51 s frame 31.
    Play("0 back\n0.5 press 100 100\n0.51 release 100 100\n1.0 tap 200 200 2\n");
    Record(70);
    std::vector<Seen> began = WithPhase(TouchPhase::Began);
    std::vector<Seen> ended = WithPhase(TouchPhase::Ended);
    ASSERT_EQ(began.size(), 2u);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(began[0].frame, 30u);
    // 0.51 s times 60 is 30.6, and a step waits for the first frame that ends at or after its
    // time.
    EXPECT_EQ(ended[0].frame, 31u);
    EXPECT_EQ(began[1].frame, 60u);
    EXPECT_EQ(began[1].finger, 2);
    // A tap lifts one frame after it went down.
    EXPECT_EQ(ended[1].frame, 61u);
    EXPECT_EQ(ended[1].finger, 2);
    // A step at time 0 arrives in the first frame, not before it.
    EXPECT_EQ(backFrames_, std::vector<std::uint64_t>{1});
    EXPECT_TRUE(player_->finished());
}

TEST_F(ScriptPlayerTest, StepsOfOneTimeAllArriveTogether) {
    Play("0.1 press 10 10 0\n0.1 press 20 20 1\n0.2 move 30 30 1\n");
    // The last step falls at 0.2 s, which is frame 12, so 13 frames cover it.
    Record(13);
    std::vector<Seen> began = WithPhase(TouchPhase::Began);
    ASSERT_EQ(began.size(), 2u);
    EXPECT_EQ(began[0].frame, 6u);
    EXPECT_EQ(began[1].frame, 6u);
    std::vector<Seen> moved = WithPhase(TouchPhase::Moved);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].frame, 12u);
    EXPECT_EQ(moved[0].finger, 1);
    EXPECT_FLOAT_EQ(moved[0].position.x, 30);
}

TEST_F(ScriptPlayerTest, GamePauseDoesNotHoldTheScriptBack) {
    // A time scale of 0 stops game time, so the tap can only arrive at frame 30 if the script
    // follows unscaled time.
    engine->clock().SetTimeScale(0);
    Play("0.5 tap 100 100\n");
    Record(31);
    ASSERT_EQ(WithPhase(TouchPhase::Began).size(), 1u);
    EXPECT_EQ(WithPhase(TouchPhase::Began)[0].frame, 30u);
}

struct Conversion {
    // Screen size in pixels, then the point written in the script, then the pixel where the touch
    // should land.
    Vec2 screen;
    Vec2 design;
    Vec2 expected;
};

class ScriptConversionTest : public ScriptPlayerTest,
                             public ::testing::WithParamInterface<Conversion> {};

TEST_P(ScriptConversionTest, DesignPointsLandWhereTheCameraShowsThem) {
    RestartWithScreen(GetParam().screen);
    Vec2 design = GetParam().design;
    Play("0 press " + std::to_string(design.x) + " " + std::to_string(design.y) + "\n");
    Record(1);
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_NEAR(seen_[0].position.x, GetParam().expected.x, 1e-3);
    EXPECT_NEAR(seen_[0].position.y, GetParam().expected.y, 1e-3);
    // The same point through the camera, as the game will read it back.
    Vec3 world = engine->camera().ScreenToWorld({seen_[0].position.x, seen_[0].position.y, 0});
    // Design points count from the top left with y down, while the world has its origin in the
    // middle with y up. Design (0, 0) is therefore world (-360, 640).
    EXPECT_NEAR(world.x, design.x - 360, 1e-3);
    EXPECT_NEAR(world.y, 640 - design.y, 1e-3);
}

// The scale is the smaller of width / 720 and height / 1280. On 450 x 800 it is 0.625, so (100,
// 200) becomes (62.5, 125). On 1080 x 2400 it is 1.5, the design is 1920 high and (2400 - 1920) /
// 2 = 240 is left above it. On 1536 x 2048 it is 1.6, the design is 1152 wide and 192 is left at
// each side.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScriptConversionTest,
    ::testing::Values(Conversion{{720, 1280}, {360, 640}, {360, 640}},
                      Conversion{{720, 1280}, {0, 0}, {0, 0}},
                      Conversion{{450, 800}, {100, 200}, {62.5f, 125}},
                      // Taller than the design: fitted to the width and centred vertically.
                      Conversion{{1080, 2400}, {0, 0}, {0, 240}},
                      Conversion{{1080, 2400}, {720, 1280}, {1080, 2160}},
                      // Wider than the design: fitted to the height and centred horizontally.
                      Conversion{{1536, 2048}, {0, 640}, {192, 1024}}));

TEST_F(ScriptPlayerTest, ScreenPointsAreUsedAsTheyAre) {
    RestartWithScreen({450, 800});
    Play("0 press@screen 100 200\n");
    Record(1);
    ASSERT_EQ(seen_.size(), 1u);
    // As a design point this would have landed at 62.5 on the same screen.
    EXPECT_FLOAT_EQ(seen_[0].position.x, 100);
    EXPECT_FLOAT_EQ(seen_[0].position.y, 200);
}

}  // namespace
}  // namespace velmora
