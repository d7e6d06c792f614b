#pragma once

#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Math.h"

namespace velmora {

enum class FontStyle { Regular, Bold };
enum class TextAlign { Left, Center, Right };

struct TextDraw {
    std::string text;
    FontStyle style = FontStyle::Regular;
    float pixelSize = 24;
    Color color;
    Rect box;  // screen pixels
    TextAlign align = TextAlign::Center;
    bool verticalCenter = true;
    bool wrap = false;

    // Two draws that put the same text in the same place the same way.
    friend bool operator==(const TextDraw& a, const TextDraw& b) {
        return a.text == b.text && a.style == b.style && a.pixelSize == b.pixelSize &&
               a.color == b.color && a.box.x == b.box.x && a.box.y == b.box.y &&
               a.box.w == b.box.w && a.box.h == b.box.h && a.align == b.align &&
               a.verticalCenter == b.verticalCenter && a.wrap == b.wrap;
    }
};

// Where pixels go. Coordinates are screen pixels with the origin at the top left.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    // Returns a texture id, or -1 when the picture cannot be read.
    virtual int LoadTexture(const std::string& path, int& width, int& height) = 0;
    virtual void BeginFrame(Color clear) = 0;
    // Corners in order top-left, top-right, bottom-right, bottom-left. A texture below 0 draws a
    // plain quad of the tint (UI images without a sprite, such as the popup dim).
    virtual void DrawQuad(int texture, Rect source, const Vec2 (&corners)[4], Color tint) = 0;
    // An upright quad of a width and height above 0: DrawQuad with the target's corners. Most
    // quads are upright, and a backend may take them without working out their corners.
    virtual void DrawUprightQuad(int texture, Rect source, Rect target, Color tint);
    virtual void DrawPolyline(const std::vector<Vec2>& points, float width, Color color) = 0;
    virtual void DrawText(const TextDraw& text) = 0;
    virtual Vec2 MeasureText(const std::string& text, FontStyle style, float pixelSize) = 0;
    // The size of the text broken into lines no wider than wrapWidth, as DrawText with wrap would
    // lay it out. The default breaks at spaces and newlines with MeasureText; a backend that
    // wraps differently measures its own way.
    virtual Vec2 MeasureWrappedText(const std::string& text, FontStyle style, float pixelSize,
                                    float wrapWidth);
    virtual void EndFrame() = 0;
    // Writes the frame drawn so far (called just before EndFrame) as a PNG; false on failure.
    virtual bool SaveScreenshot(const std::string& path) = 0;
};

// Sound output: clips and channels by id.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Returns a clip id and its length, or -1 when the file cannot be loaded.
    virtual int LoadClip(const std::string& path, double& lengthSeconds) = 0;
    virtual int CreateChannel() = 0;
    virtual void DestroyChannel(int channel) = 0;
    virtual void Play(int channel, int clip, bool loop, float volume) = 0;
    // Plays clip once over whatever the channel plays, without cutting it off. volumeScale is
    // relative to the channel's volume, which the one-shot follows.
    virtual void PlayOneShot(int channel, int clip, float volumeScale) = 0;
    virtual void Stop(int channel) = 0;
    virtual void Pause(int channel) = 0;
    virtual void Resume(int channel) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
    virtual bool IsPlaying(int channel) = 0;
};

// The window (or its absence), events and frame pacing.
class Platform {
  public:
    virtual ~Platform() = default;
    // Fills this frame's input from the system's events.
    virtual void PollInput(Input& input) = 0;
    // Waits for the next frame when pacing applies and returns its real length in seconds.
    virtual double NextFrameDelta(int targetFrameRate) = 0;
    virtual Vec2 ScreenSize() const = 0;
    virtual RenderBackend& Renderer() = 0;
    virtual AudioBackend& Audio() = 0;
    // Feeds an event through the same path a real one takes.
    virtual void InjectEvent(const InputEvent& event) = 0;
    virtual bool QuitRequested() const = 0;
    virtual void RequestQuit() = 0;
    virtual void SetKeepScreenOn(bool /*on*/) {}
    // Whether the game has a use for the system's back control now. Where going back can also
    // leave the game (a web page), it does so while the game has none.
    virtual void SetBackKeyWanted(bool /*wanted*/) {}
    // What a platform that stays on screen after RequestQuit (a web page) shows then: a line
    // saying the game has closed and the label of a button that starts it again.
    virtual void SetGoodbye(const std::string& /*message*/, const std::string& /*playAgain*/) {}
    virtual bool OpenURL(const std::string& url) = 0;
    virtual void Vibrate(int /*milliseconds*/) {}
    // Hands one line of text to the system to pass on: the share sheet where there is one, else
    // the clipboard. False when neither took it.
    virtual bool ShareText(const std::string& /*text*/) { return false; }
    virtual std::string DeviceModel() const { return "Desktop"; }
    virtual std::string OperatingSystem() const = 0;
};

}  // namespace velmora
