#pragma once

#include <cstdint>
#include <functional>

namespace velmora {

// Paces the frame loop to its target rate without spinning: a renderer with vertical sync already
// waits in its present, so the pacer only measures; otherwise it sleeps until the frame is due.
// Vertical sync that does not hold the loop back (a virtual display, a hidden window, a screen
// faster than the target) is noticed within a quarter of a second and replaced by sleeping.
class FramePacer {
  public:
    struct TimeSource {
        std::function<std::uint64_t()> now;  // a monotonic counter
        std::uint64_t frequency = 1;         // counts per second
        std::function<void(std::uint32_t milliseconds)> sleep;
    };
    // Frames per check of whether vertical sync holds the loop back.
    static constexpr int kCheckFrames = 15;

    FramePacer(TimeSource time, bool vsync);

    // Waits as needed and returns the real length of the frame in seconds (at most maxSeconds).
    // presented: the last frame went to the screen; one that did not (nothing on it changed) was
    // not held back by vertical sync, so the pacer sleeps instead, and does not count it against
    // vertical sync.
    double NextFrame(int targetFrameRate, double maxSeconds, bool presented = true);
    bool vsync() const { return vsync_; }

    // Told once, when vertical sync turns out not to pace the frames.
    std::function<void()> onVsyncGivenUp;

  private:
    void CheckVsync(std::uint64_t now, std::uint64_t period);
    void SleepUntilDue(std::uint64_t& now);

    TimeSource time_;
    bool vsync_;
    std::uint64_t lastFrame_;
    std::uint64_t nextFrame_;
    std::uint64_t checkStart_;
    int checkedFrames_ = 0;
};

}  // namespace velmora
