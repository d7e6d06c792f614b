#pragma once

#include <cstddef>

namespace velmora {

// Keeps a mix of many sounds under full scale. Every effect and the music peak well below it
// alone, but a few of them at once (the last pair's chime with the clear fanfare over the music)
// add up past it and would clip. The gain drops at once to what the loudest sample needs and
// comes back over a few tens of milliseconds, so a quiet mix passes unchanged.
class Limiter {
  public:
    // Just under full scale: room for the device's own conversion of the samples.
    static constexpr float kCeiling = 0.89f;
    static constexpr float kReleaseSeconds = 0.08f;

    Limiter(int frequency, int channels);

    // Whole interleaved frames of `channels` samples, in place; the channels share one gain, so
    // that the stereo picture stays where it is.
    void Process(float* samples, std::size_t count);
    // The gain the last frame had: 1 while nothing needed limiting.
    float gain() const { return gain_; }

  private:
    std::size_t channels_;
    // How much of the loudest recent sample is still held after one frame.
    float release_;
    float envelope_ = 0;
    float gain_ = 1;
};

}  // namespace velmora
