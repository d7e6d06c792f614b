#pragma once

#include <cstdint>

namespace velmora {

// Game time follows timeScale (which may be 0); real time does not.
class Clock {
  public:
    void Advance(double realDelta) {
        unscaledDeltaTime_ = realDelta;
        deltaTime_ = realDelta * timeScale_;
        unscaledTime_ += unscaledDeltaTime_;
        time_ += deltaTime_;
        ++frameCount_;
    }

    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double deltaTime() const { return deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    // Whether a moment has come at time now. Frame times are sums of 1/60: a moment written as
    // 0.5 must not slip to the frame after. Every "has this time come" of the engine asks this.
    static bool Reached(double now, double moment) { return moment <= now + kTimeSlack; }
    // Whether real time has come to seconds.
    bool Reached(double seconds) const { return Reached(unscaledTime_, seconds); }

    double timeScale() const { return timeScale_; }
    void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }

  private:
    static constexpr double kTimeSlack = 1e-6;

    double time_ = 0;
    double unscaledTime_ = 0;
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double timeScale_ = 1;
    std::uint64_t frameCount_ = 0;
    int targetFrameRate_ = 60;
};

}  // namespace velmora
