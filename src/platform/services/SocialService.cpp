/*
 * Records initialisation and activation as flags and runs the callbacks directly within the call,
 * skipping those that are not set.
 */
#include "platform/services/SocialService.h"

namespace velmora {

void SocialService::Init(std::function<void(bool success)> onInitialised) {
    initialized_ = true;
    if (onInitialised) {
        onInitialised(true);
    }
}

void SocialService::ActivateApp() {
    activated_ = true;
}

void SocialService::ReportGameShown(bool shown) {
    if (onGameShown) {
        onGameShown(shown);
    }
}

}  // namespace velmora
