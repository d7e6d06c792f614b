/*
 * Passes each call straight on to the Platform it is given and keeps no state, so what happens,
 * and what a returned value means, is decided by that platform's backend.
 */
#include "platform/services/DeviceServices.h"

#include "platform/core/Backend.h"

namespace velmora {

void Vibration::Vibrate(Platform& platform, int milliseconds) {
    platform.Vibrate(milliseconds);
}

bool UriOpener::Open(Platform& platform, const std::string& uri) {
    return platform.OpenURL(uri);
}

bool TextSharing::Share(Platform& platform, const std::string& text) {
    return platform.ShareText(text);
}

std::string DeviceInfo::Model(Platform& platform) {
    return platform.DeviceModel();
}

std::string DeviceInfo::OperatingSystem(Platform& platform) {
    return platform.OperatingSystem();
}

}  // namespace velmora
