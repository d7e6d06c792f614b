#include "platform/services/DeviceServices.h"

#include "platform/core/Engine.h"

namespace velmora {

void Vibration::Vibrate(int milliseconds) {
    Engine::Current().platform().Vibrate(milliseconds);
}

bool UriOpener::Open(const std::string& uri) {
    return Engine::Current().platform().OpenURL(uri);
}

bool TextSharing::Share(const std::string& text) {
    return Engine::Current().platform().ShareText(text);
}

std::string DeviceInfo::Model() {
    return Engine::Current().platform().DeviceModel();
}

std::string DeviceInfo::OperatingSystem() {
    return Engine::Current().platform().OperatingSystem();
}

}  // namespace velmora
