#include "play/TimeManager.h"

namespace velmora {

void TimeManager::InitTimer() {
    StopTimer();
    time = 0;
}

void TimeManager::StartTimer() {
    StopTimer();
    tick_ = StartSequence(Tick());
}

void TimeManager::StopTimer() {
    if (tick_) {
        StopSequence(tick_);
        tick_ = {};
    }
}

Sequence TimeManager::Tick() {
    onTimeCallback.Invoke(time);
    for (;;) {
        // Real time: the count goes on even when the game clock is slowed or stopped.
        co_await RealSeconds(1.0);
        time += 1;
        onTimeCallback.Invoke(time);
    }
}

}  // namespace velmora
