#include "platform/web/WebPlatform.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/web/WebBridge.h"

namespace velmora {
namespace {

// A frame after a stall (a hidden tab, a debugger) counts as this long at most.
constexpr double kLongestFrame = 0.1;

std::string TakeJsString(char* text) {
    if (!text) {
        return {};
    }
    std::string copy(text);
    std::free(text);
    return copy;
}

InputEvent FromBrowser(const float (&raw)[4]) {
    static constexpr InputEvent::Type kTypes[] = {InputEvent::Type::Press,
                                                  InputEvent::Type::Release, InputEvent::Type::Move,
                                                  InputEvent::Type::Back};
    int type = std::clamp(static_cast<int>(raw[0]), 0, 3);
    return {kTypes[type], {raw[1], raw[2]}, static_cast<int>(raw[3])};
}

}  // namespace

WebPlatform::WebPlatform(double fixedStep) : fixedStep_(fixedStep) {
    velmora_web_init();
    // Every save leaves the page's memory for the browser's storage at once.
    Files::SetWriteListener([] { velmora_persist_storage(); });
}

Vec2 WebPlatform::ScreenSize() const {
    float size[2] = {0, 0};
    velmora_screen_size(size);
    return {size[0], size[1]};
}

void WebPlatform::PollInput(Input& input) {
    ForwardMessages();
    // Only real changes: a page that loads in the background and then shows was never paused.
    if (velmora_take_visibility_change()) {
        bool hidden = velmora_page_hidden() != 0;
        if (hidden != hidden_ && pauseListener_) {
            pauseListener_(hidden);
        }
        hidden_ = hidden;
    }
    // Every pointer is a finger: the game's touch path serves a mouse, a pen and a hand alike.
    float raw[4];
    while (velmora_next_event(raw)) {
        ApplyInputEvent(FromBrowser(raw), MouseEvents::AsFingers, touches_, input);
    }
    for (const InputEvent& event : injected_) {
        ApplyInputEvent(event, MouseEvents::AsFingers, touches_, input);
    }
    injected_.clear();
    input.SetTouches(touches_.Frame());
}

void WebPlatform::ForwardMessages() {
    while (char* message = velmora_take_message()) {
        LogWarning(TakeJsString(message));
    }
}

void WebPlatform::InjectEvent(const InputEvent& event) {
    injected_.push_back(event);
}

double WebPlatform::NextFrameDelta(int) {
    if (fixedStep_ > 0) {
        return fixedStep_;
    }
    double now = velmora_now_seconds();
    double delta = lastFrame_ < 0 ? 1.0 / 60.0 : now - lastFrame_;
    lastFrame_ = now;
    return std::clamp(delta, 0.0, kLongestFrame);
}

void WebPlatform::RequestQuit() {
    quit_ = true;
    velmora_quit();
}

bool WebPlatform::OpenURL(const std::string& url) {
    return velmora_open_url(url.c_str()) != 0;
}

bool WebPlatform::ShareText(const std::string& text) {
    return velmora_share_text(text.c_str()) != 0;
}

void WebPlatform::Vibrate(int milliseconds) {
    velmora_vibrate(std::max(0, milliseconds));
}

std::string WebPlatform::DeviceModel() const {
    return TakeJsString(velmora_device_text(0));
}

std::string WebPlatform::OperatingSystem() const {
    return TakeJsString(velmora_device_text(1));
}

}  // namespace velmora
