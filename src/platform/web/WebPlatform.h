#pragma once

#include <functional>
#include <string>

#include "platform/core/Backend.h"
#include "platform/core/Input.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebRenderer.h"

namespace velmora {

// The browser backend: the page's canvas, its pointer, key and history events, WebAudio, and
// frames paced by the browser's animation frames. Screen pixels are the canvas's device pixels.
class WebPlatform : public Platform {
  public:
    // fixedStep > 0: every frame lasts exactly that long, whatever the browser's pace.
    explicit WebPlatform(double fixedStep = 0);

    void PollInput(Input& input) override;
    double NextFrameDelta(int targetFrameRate) override;
    Vec2 ScreenSize() const override;
    RenderBackend& Renderer() override { return renderer_; }
    AudioBackend& Audio() override { return audio_; }
    void InjectEvent(const InputEvent& event) override;
    bool QuitRequested() const override { return quit_; }
    void RequestQuit() override;
    bool OpenURL(const std::string& url) override;
    bool ShareText(const std::string& text) override;
    void Vibrate(int milliseconds) override;
    std::string DeviceModel() const override;
    std::string OperatingSystem() const override;

    // Told true when the page is hidden (another tab, the phone's home screen) and false when it
    // shows again.
    void SetPauseListener(std::function<void(bool paused)> listener) {
        pauseListener_ = std::move(listener);
    }

  private:
    void ForwardMessages();

    WebRenderer renderer_;
    WebAudio audio_;
    TouchTracker touches_;
    std::vector<InputEvent> injected_;
    double fixedStep_;
    double lastFrame_ = -1;
    bool quit_ = false;
    bool hidden_ = false;
    std::function<void(bool)> pauseListener_;
};

}  // namespace velmora
