#pragma once

#include <string>

namespace velmora {

class Platform;

// The phone's vibration motor.
class Vibration {
  public:
    static void Vibrate(Platform& platform, int milliseconds);
};

// Hands a URI (store page, mail) to the system.
class UriOpener {
  public:
    static bool Open(Platform& platform, const std::string& uri);
};

// Passes a line of text on: the share sheet where the system has one, else the clipboard.
class TextSharing {
  public:
    static bool Share(Platform& platform, const std::string& text);
};

// What the support mail says about the device.
class DeviceInfo {
  public:
    static std::string Model(Platform& platform);
    static std::string OperatingSystem(Platform& platform);
};

}  // namespace velmora
