#include "platform/core/FramePacer.h"

#include <algorithm>
#include <utility>

namespace velmora {

FramePacer::FramePacer(TimeSource time, bool vsync)
    : time_(std::move(time)), vsync_(vsync), lastFrame_(time_.now()) {
    nextFrame_ = lastFrame_;
    checkStart_ = lastFrame_;
}

double FramePacer::NextFrame(int targetFrameRate, double maxSeconds, bool presented) {
    const std::uint64_t period = std::max<std::uint64_t>(
        1, time_.frequency / static_cast<std::uint64_t>(std::max(1, targetFrameRate)));
    std::uint64_t now = time_.now();
    if (vsync_ && presented) {
        CheckVsync(now, period);
    }
    if (!vsync_ || !presented) {
        SleepUntilDue(now);
    }
    if (vsync_ && !presented) {
        // The check measures presented frames only: it starts again after this one.
        checkedFrames_ = 0;
        checkStart_ = now;
    }
    double delta = static_cast<double>(now - lastFrame_) / static_cast<double>(time_.frequency);
    lastFrame_ = now;
    // Keep a steady beat; after falling behind, start counting again from now.
    nextFrame_ += period;
    if (nextFrame_ < now) {
        nextFrame_ = now + period;
    }
    return std::min(delta, maxSeconds);
}

void FramePacer::CheckVsync(std::uint64_t now, std::uint64_t period) {
    if (++checkedFrames_ < kCheckFrames) {
        return;
    }
    // Frames that came in at well under three quarters of the period each were not held back.
    bool tooFast = (now - checkStart_) * 4 < period * 3 * static_cast<std::uint64_t>(kCheckFrames);
    checkedFrames_ = 0;
    checkStart_ = now;
    if (tooFast) {
        vsync_ = false;
        nextFrame_ = now;
        if (onVsyncGivenUp) {
            onVsyncGivenUp();
        }
    }
}

void FramePacer::SleepUntilDue(std::uint64_t& now) {
    if (now >= nextFrame_) {
        return;
    }
    // Whole milliseconds, rounded down: waking a little early costs nothing, because the beat is
    // kept by nextFrame_ and the frame's length is measured, not assumed.
    auto milliseconds = static_cast<std::uint32_t>((nextFrame_ - now) * 1000 / time_.frequency);
    if (milliseconds > 0) {
        time_.sleep(milliseconds);
        now = time_.now();
    }
}

}  // namespace velmora
