#pragma once

#include <string>

namespace velmora {

// The phone's vibration motor.
class Vibration {
  public:
    static void Vibrate(int milliseconds);
};

// Hands a URI (store page, mail) to the system.
class UriOpener {
  public:
    static bool Open(const std::string& uri);
};

// Passes a line of text on: the share sheet where the system has one, else the clipboard.
class TextSharing {
  public:
    static bool Share(const std::string& text);
};

// What the support mail says about the device.
class DeviceInfo {
  public:
    static std::string Model();
    static std::string OperatingSystem();
};

}  // namespace velmora
