/*
 * Tracks each frame's loudest sample with an envelope that jumps up at once and decays
 * exponentially, and scales the frame down while that envelope is over the ceiling.
 */
#include "platform/core/Limiter.h"

#include <algorithm>
#include <cmath>

namespace velmora {

// At 48000 Hz the envelope falls to 1/e of its value in 0.08 * 48000 = 3840 frames.
Limiter::Limiter(int frequency, int channels)
    : channels_(static_cast<std::size_t>(std::max(channels, 1))),
      release_(std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(frequency, 1))))) {}

void Limiter::Process(float* samples, std::size_t count) {
    for (std::size_t frame = 0; frame + channels_ <= count; frame += channels_) {
        float peak = 0;
        for (std::size_t c = 0; c < channels_; ++c) {
            peak = std::max(peak, std::abs(samples[frame + c]));
        }
        // Never below the sample itself, so the gain always brings it under the ceiling.
        envelope_ = std::max(peak, envelope_ * release_);
        // An envelope of 1.78 gives a gain of 0.5.
        gain_ = envelope_ > kCeiling ? kCeiling / envelope_ : 1.0f;
        if (gain_ < 1.0f) {
            for (std::size_t c = 0; c < channels_; ++c) {
                samples[frame + c] *= gain_;
            }
        }
    }
}

}  // namespace velmora
