#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Backend.h"
#include "platform/core/FramePacer.h"
#include "platform/core/Input.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlRenderer.h"

namespace velmora {

struct SdlWindowOptions {
    int width = 450;
    int height = 800;
    bool fullscreen = false;
    std::string regularFont;
    std::string boldFont;
};

// The real backend: a resizable window with its renderer, the sound device, the system's events
// and 60 frames per second, paced by vertical sync or by sleeping. Screen pixels are the renderer's
// output pixels.
class SdlPlatform : public Platform {
  public:
    // Throws std::runtime_error with a one-line reason when the window or a font cannot be opened.
    explicit SdlPlatform(const SdlWindowOptions& options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Folders SDL knows without a window, also for the headless mode of the binary.
    static std::string BasePath();
    static std::string PrefPath();

    void PollInput(Input& input) override;
    double NextFrameDelta(int targetFrameRate) override;
    Vec2 ScreenSize() const override;
    RenderBackend& Renderer() override { return *drawing_; }
    AudioBackend& Audio() override { return *audio_; }
    void InjectEvent(const InputEvent& event) override;
    bool QuitRequested() const override { return quit_; }
    void RequestQuit() override { quit_ = true; }
    void SetKeepScreenOn(bool on) override;
    bool OpenURL(const std::string& url) override;
    // The desktop has no share sheet: the text goes on the clipboard.
    bool ShareText(const std::string& text) override;
    void Vibrate(int milliseconds) override;
    std::string OperatingSystem() const override;

    // Told true when the app goes to the background and false when it comes back.
    void SetPauseListener(std::function<void(bool paused)> listener) {
        pauseListener_ = std::move(listener);
    }

  private:
    // SDL_Init for as long as the platform lives; declared first so that it goes last.
    struct Session {
        Session();
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;
    };

    void HandleEvent(const SDL_Event& event, Input& input);
    void HandleFinger(const SDL_TouchFingerEvent& finger);
    int FingerIndex(SDL_TouchID touch, SDL_FingerID finger, bool releasing);
    Vec2 WindowToScreen(float x, float y) const;
    Vec2 ScreenToWindow(Vec2 screen) const;
    void TellPause(bool paused);
    void OpenHaptic();

    Session session_;
    WindowPtr window_;
    RendererPtr renderer_;
    std::unique_ptr<SdlRenderer> drawing_;
    std::unique_ptr<SdlAudio> audio_;
    HapticPtr haptic_;
    bool hapticTried_ = false;
    TouchTracker touches_;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    Vec2 mouse_;
    bool quit_ = false;
    std::unique_ptr<FramePacer> pacer_;
    std::function<void(bool)> pauseListener_;
};

}  // namespace velmora
