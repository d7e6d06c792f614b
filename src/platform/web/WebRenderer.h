#pragma once

#include <string>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/FrameRecord.h"

namespace velmora {

// Draws on the page's canvas through its 2D context: pictures decoded by the page before the
// game starts, tinted quads, round-joined lines and text in the packaged fonts. A frame is recorded
// and drawn at its end; one that shows exactly what the last one did draws nothing, and the canvas
// keeps the last picture. Otherwise only the part of the canvas that the changed draws cover is
// cleared and drawn again, clipped to it: a phone's canvas has millions of pixels, and most of a
// frame (the background, the board, the tiles that stay) is what the last frame drew. The
// frame's first draws that stay put are kept drawn in a layer of their own, which is copied
// where the canvas is drawn again: copying a pixel costs less than drawing the scaled
// background and what lies on it again.
class WebRenderer : public RenderBackend {
  public:
    int LoadTexture(const std::string& path, int& width, int& height) override;
    void BeginFrame(Color clear) override;
    void DrawQuad(int texture, Rect source, const Vec2 (&corners)[4], Color tint) override;
    void DrawPolyline(const std::vector<Vec2>& points, float width, Color color) override;
    void DrawText(const TextDraw& text) override;
    Vec2 MeasureText(const std::string& text, FontStyle style, float pixelSize) override;
    void EndFrame() override;
    bool SaveScreenshot(const std::string& path) override;

  private:
    // Screen pixels a draw may touch, a little more than it does.
    struct Box {
        float x0, y0, x1, y1;
    };

    // Draws the recorded frame on the canvas: what changed since the last drawing, or all of it.
    void Render();
    // The frame's draws from the first one not in the layer, only those that meet area when
    // there is one.
    void DrawCommands(const Box* area);
    void DrawCommand(const FrameRecord::Command& command);
    void DrawLine(const FrameRecord::Line& line);
    void DrawRecordedText(const TextDraw& text);
    Box Bounds(const FrameRecord::Command& command) const;
    bool SameAsDrawn(std::size_t now, std::size_t drawn) const;
    // The boxes around what differs from the last drawn frame, in areas_, past its first
    // sameStart draws, which are the same; false when all of it must be drawn.
    bool ChangedAreas(std::size_t sameStart);
    void AddArea(const Box& box);
    bool Touches(const Box& box) const;
    // A line, a flat fill or a turned picture is an antialiased shape, which the canvas works out
    // a little differently where a clip cuts through it. Such a draw that meets a box is held
    // whole in one, so that its pixels come out as without the clip.
    bool CutByClip(const FrameRecord::Command& command) const;
    void WidenAreas();
    void KeepAsDrawn();
    // How many of the frame's first draws are those of the frame drawn last.
    std::size_t SameStart() const;
    // Keeps the layer while its draws still start the frame, and makes it again, now and then,
    // of the draws that stayed put over the last frames.
    void KeepLayer(std::size_t sameStart);

    FrameRecord record_;
    std::vector<float> points_;
    std::vector<Box> boxes_;
    // Things moving in several places are cleared as several boxes, up to this many.
    static constexpr std::size_t kMostAreas = 48;
    std::vector<Box> areas_;
    bool rendered_ = false;
    // How many of the drawn frame's first draws the layer holds; none when 0.
    std::size_t layered_ = 0;
    std::size_t lastSameStart_ = 0;
    // A layer is made at most once in this many frames: making it costs a whole frame's drawing,
    // and a screen whose early draws change one after another would make it every frame.
    static constexpr int kLayerEvery = 20;
    int sinceLayer_ = kLayerEvery;

    // The frame the canvas shows, as drawn.
    struct Drawn {
        bool valid = false;
        Color clear;
        std::vector<FrameRecord::Command> commands;
        std::vector<FrameRecord::Quad> quads;
        std::vector<FrameRecord::Line> lines;
        std::vector<Vec2> points;
        std::vector<TextDraw> texts;
        std::vector<Box> boxes;
    } drawn_;
};

}  // namespace velmora
