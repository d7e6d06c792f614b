#pragma once

#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"

namespace velmora {

// Taps fed in through the platform as a finger makes them: down in one frame, up in the next.
class TapFeeder {
  public:
    // First thing in a frame's feeding: lifts the fingers tapped in the frame before.
    void LiftEarlierTaps(Platform& platform);
    void Tap(Platform& platform, Vec2 screen, int finger);
    bool idle() const { return lifts_.empty(); }

  private:
    std::vector<InputEvent> lifts_;
};

}  // namespace velmora
