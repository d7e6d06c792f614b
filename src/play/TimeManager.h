#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace velmora {

// Counts the play time of a stage in whole seconds of real time while it runs.
class TimeManager : public Behaviour {
  public:
    void InitTimer();
    void StartTimer();
    void StopTimer();
    void ResetTimer() { time = 0; }
    float GetTime() const { return time; }
    bool IsRunning() const { return tick_ && IsSequenceRunning(tick_); }

    float time = 0;
    Event<float> onTimeCallback;

  private:
    Sequence Tick();
    SequenceHandle tick_;
};

}  // namespace velmora
