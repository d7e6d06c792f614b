#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Backend.h"

namespace velmora {

// Draws nothing but records what it was asked to draw. Like a real backend it leaves the last
// frame's records as they are when a frame shows exactly what the last one did.
class HeadlessRenderer : public RenderBackend {
  public:
    int LoadTexture(const std::string& path, int& width, int& height) override;
    void BeginFrame(Color clear) override;
    void DrawQuad(int texture, Rect source, const Vec2 (&corners)[4], Color tint) override;
    void DrawUprightQuad(int texture, Rect source, Rect target, Color tint) override;
    void DrawPolyline(const std::vector<Vec2>& points, float width, Color color) override;
    void DrawText(const TextDraw& text) override;
    Vec2 MeasureText(const std::string& text, FontStyle style, float pixelSize) override;
    void EndFrame() override;
    bool SaveScreenshot(const std::string& path) override;

    // What the last frame drew, for tests that check tints, alpha and places.
    struct QuadRecord {
        int texture;
        Rect source;
        Rect box;  // bounding box of the corners
        Color tint;
    };
    std::vector<QuadRecord> quadRecordsLastFrame;
    std::vector<TextDraw> textDrawsLastFrame;
    // Frames drawn, and frames left as they were because nothing on them changed.
    long long drawnFrames = 0;
    long long stillFrames = 0;

  private:
    struct LineRecord {
        std::uint32_t firstPoint;
        std::uint32_t pointCount;
        float width;
        Color color;
    };
    struct Pending {
        std::vector<QuadRecord> quads;
        std::vector<TextDraw> texts;  // the first textCount are this frame's
        std::size_t textCount = 0;
        std::vector<LineRecord> lines;
        std::vector<Vec2> points;
        Color clear;
    };
    bool SameAsShown() const;

    int nextTexture_ = 1;
    // This frame as it is recorded, and the lines of the frame shown (the quads and texts shown
    // are the public records).
    Pending pending_;
    std::vector<LineRecord> shownLines_;
    std::vector<Vec2> shownPoints_;
    Color shownClear_;
    bool shown_ = false;
};

// Plays nothing; remembers every play so that tests can check what would have sounded.
class HeadlessAudio : public AudioBackend {
  public:
    struct PlayRecord {
        std::string clip;  // file path of the clip
        int channel;
        float volume;
        bool oneShot;
        bool loop;
    };

    int LoadClip(const std::string& path, double& lengthSeconds) override;
    int CreateChannel() override;
    void DestroyChannel(int channel) override;
    void Play(int channel, int clip, bool loop, float volume) override;
    void PlayOneShot(int channel, int clip, float volume) override;
    void Stop(int channel) override;
    void Pause(int channel) override;
    void Resume(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) override;

    // Simulated seconds; the platform calls this from NextFrameDelta, and a test may call it
    // directly to let clips run out.
    void AdvanceTime(double seconds) { now_ += seconds; }
    // An unknown channel reports 0, as a silent one would.
    float ChannelVolume(int channel) const;
    bool ChannelPaused(int channel) const;

    // What was played, oldest first, for tests to look at. A long run keeps at least the latest
    // kKeptPlays and at most twice as many, so a day of play does not grow it without end.
    std::vector<PlayRecord> plays;
    static constexpr std::size_t kKeptPlays = 4096;

  private:
    void Record(PlayRecord play);

    // A clip's id is its index in clips_, so entries must not be removed or moved.
    struct ClipInfo {
        std::string path;
        double length;
    };
    // A paused channel keeps playing set, so that Resume can go on; IsPlaying still answers false
    // for it.
    struct Channel {
        int clip = -1;
        bool loop = false;
        bool playing = false;
        bool paused = false;
        float volume = 1;
        // Both times are on the now_ clock. Resume shifts startedAt, so it may be later than the
        // moment Play was called.
        double startedAt = 0;
        double pausedAt = 0;
    };
    std::vector<ClipInfo> clips_;
    std::map<int, Channel> channels_;
    int nextChannel_ = 0;
    double now_ = 0;
};

// The test and batch backend: no window, exactly 1/60 s per frame unless told otherwise, input
// injected as events.
class HeadlessPlatform : public Platform {
  public:
    explicit HeadlessPlatform(Vec2 screenSize = {720, 1280});

    void PollInput(Input& input) override;
    double NextFrameDelta(int targetFrameRate) override;
    Vec2 ScreenSize() const override { return screen_; }
    RenderBackend& Renderer() override { return renderer_; }
    AudioBackend& Audio() override { return audio_; }
    void InjectEvent(const InputEvent& event) override { pending_.push_back(event); }
    bool QuitRequested() const override { return quit_; }
    void RequestQuit() override { quit_ = true; }
    bool OpenURL(const std::string& url) override;
    void SetKeepScreenOn(bool on) override { keepScreenOn = on; }
    void SetBackKeyWanted(bool wanted) override { backKeyWanted = wanted; }
    std::string OperatingSystem() const override { return "Headless"; }
    void Vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }
    bool ShareText(const std::string& text) override {
        sharedTexts.push_back(text);
        return true;
    }

    void SetScreenSize(Vec2 size) { screen_ = size; }
    void SetFrameDelta(double seconds) { frameDelta_ = seconds; }
    void Press(Vec2 position, int finger = 0) {
        InjectEvent({InputEvent::Type::Press, position, finger});
    }
    void Release(Vec2 position, int finger = 0) {
        InjectEvent({InputEvent::Type::Release, position, finger});
    }
    void Move(Vec2 position, int finger = 0) {
        InjectEvent({InputEvent::Type::Move, position, finger});
    }
    void Back() { InjectEvent({InputEvent::Type::Back, {}, 0}); }

    HeadlessRenderer& renderer() { return renderer_; }
    HeadlessAudio& audio() { return audio_; }
    std::vector<std::string> openedUrls;
    std::vector<std::string> sharedTexts;
    // False: no application handles a URI, as on a desktop without a store.
    bool urlsHaveHandler = true;
    // URIs starting with it have no handler, as the store application's link in a browser.
    std::string refusedPrefix;
    // What the game last asked of the screen and the back key.
    bool keepScreenOn = false;
    bool backKeyWanted = false;
    std::vector<int> vibrations;

  private:
    Vec2 screen_;
    double frameDelta_ = 1.0 / 60.0;
    HeadlessRenderer renderer_;
    HeadlessAudio audio_;
    // Lives across frames, as a finger may stay down for many polls.
    TouchTracker tracker_;
    std::deque<InputEvent> pending_;
    bool quit_ = false;
};

}  // namespace velmora
