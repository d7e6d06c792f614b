#include "platform/core/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora {
namespace {

constexpr int kRate = 44100;

// Stereo frames of a tone at `level` on both sides, for `seconds`.
std::vector<float> Tone(float level, double seconds) {
    std::vector<float> samples;
    const int frames = static_cast<int>(seconds * kRate);
    for (int i = 0; i < frames; ++i) {
        const float value = level * static_cast<float>(std::sin(i * 2 * M_PI * 440 / kRate));
        samples.push_back(value);
        samples.push_back(value);
    }
    return samples;
}

float Peak(const std::vector<float>& samples, std::size_t from = 0) {
    float peak = 0;
    for (std::size_t i = from; i < samples.size(); ++i) {
        peak = std::max(peak, std::abs(samples[i]));
    }
    return peak;
}

TEST(LimiterTest, AMixUnderTheCeilingPassesUnchanged) {
    Limiter limiter(kRate, 2);
    std::vector<float> mix = Tone(0.6f, 0.2);
    const std::vector<float> before = mix;
    limiter.Process(mix.data(), mix.size());
    EXPECT_EQ(mix, before);
    EXPECT_FLOAT_EQ(limiter.gain(), 1);
}

// Three sounds at 0.7 and the music at 0.2 add up to 2.3: not one sample may pass the ceiling,
// also when the mix arrives in the device's small buffers.
TEST(LimiterTest, SoundsAddingUpPastFullScaleStayUnderTheCeiling) {
    for (std::size_t buffer : {std::size_t{2048}, std::size_t{6}}) {
        SCOPED_TRACE(buffer);
        Limiter limiter(kRate, 2);
        std::vector<float> mix = Tone(2.3f, 0.3);
        for (std::size_t at = 0; at < mix.size(); at += buffer) {
            limiter.Process(mix.data() + at, std::min(buffer, mix.size() - at));
        }
        EXPECT_LE(Peak(mix), Limiter::kCeiling + 1e-6f);
        EXPECT_GT(Peak(mix), Limiter::kCeiling * 0.95f) << "held at the ceiling, not far under it";
    }
}

// Once the loud moment is over, the gain comes back, and the quiet mix after it is as it was.
TEST(LimiterTest, TheGainComesBackAfterTheLoudMoment) {
    Limiter limiter(kRate, 2);
    std::vector<float> loud = Tone(1.5f, 0.1);
    limiter.Process(loud.data(), loud.size());
    EXPECT_LT(limiter.gain(), 0.7f);

    std::vector<float> quiet = Tone(0.5f, 1.0);
    limiter.Process(quiet.data(), quiet.size());
    EXPECT_FLOAT_EQ(limiter.gain(), 1);
    const std::size_t afterRelease = 2 * static_cast<std::size_t>(kRate / 2);
    EXPECT_NEAR(Peak(quiet, afterRelease), 0.5f, 1e-3f);
}

// One loud side turns both down together: the sound stays where it was between the speakers.
TEST(LimiterTest, BothSidesShareOneGain) {
    Limiter limiter(kRate, 2);
    std::vector<float> frames = {1.78f, 0.4f, 1.78f, 0.4f};
    limiter.Process(frames.data(), frames.size());
    EXPECT_NEAR(frames[2], Limiter::kCeiling, 1e-6f);
    EXPECT_NEAR(frames[3] / frames[2], 0.4f / 1.78f, 1e-6f);
}

}  // namespace
}  // namespace velmora
