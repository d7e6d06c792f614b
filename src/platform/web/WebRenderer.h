#pragma once

#include <string>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/FrameRecord.h"

namespace velmora {

// Draws on the page's canvas through its 2D context: pictures decoded by the page before the
// game starts, tinted quads, round-joined lines and text in the packaged fonts. A frame is recorded
// and drawn at its end; one that shows exactly what the last one did draws nothing, and the canvas
// keeps the last picture.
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
    // Draws the recorded frame on the canvas.
    void Render();
    void DrawLine(const FrameRecord::Line& line);
    void DrawRecordedText(const TextDraw& text);

    FrameRecord record_;
    std::vector<float> points_;
    bool rendered_ = false;
};

}  // namespace velmora
