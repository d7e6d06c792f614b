/*
 * Each tap sends its press at once and queues the release at the same spot, which LiftEarlierTaps
 * sends and forgets.
 */
#include "platform/core/TapFeeder.h"

namespace velmora {

void TapFeeder::LiftEarlierTaps(Platform& platform) {
    for (const InputEvent& lift : lifts_) {
        platform.InjectEvent(lift);
    }
    lifts_.clear();
}

void TapFeeder::Tap(Platform& platform, Vec2 screen, int finger) {
    platform.InjectEvent({InputEvent::Type::Press, screen, finger});
    lifts_.push_back({InputEvent::Type::Release, screen, finger});
}

}  // namespace velmora
