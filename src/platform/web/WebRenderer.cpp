#include "platform/web/WebRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/web/WebBridge.h"

namespace velmora {
namespace {

// Fonts come in whole pixel sizes, as on the desktop.
int PixelSize(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

int AlignCode(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return 0;
        case TextAlign::Right:
            return 2;
        default:
            return 1;
    }
}

}  // namespace

int WebRenderer::LoadTexture(const std::string& path, int& width, int& height) {
    int size[2] = {0, 0};
    int texture = velmora_load_texture(path.c_str(), size);
    if (texture < 0) {
        LogWarning("cannot read picture " + path);
        return -1;
    }
    width = size[0];
    height = size[1];
    return texture;
}

void WebRenderer::BeginFrame(Color clear) {
    record_.Begin(clear);
    rendered_ = false;
}

void WebRenderer::DrawQuad(int texture, Rect source, const Vec2 (&corners)[4], Color tint) {
    if (tint.a > 0) {
        record_.AddQuad(texture, source, corners, tint);
    }
}

void WebRenderer::DrawPolyline(const std::vector<Vec2>& points, float width, Color color) {
    if (points.size() >= 2 && color.a > 0) {
        record_.AddLine(points, width, color);
    }
}

void WebRenderer::DrawText(const TextDraw& text) {
    if (!text.text.empty() && text.color.a > 0) {
        record_.AddText(text);
    }
}

void WebRenderer::EndFrame() {
    if (!rendered_ && !record_.SameAsLast()) {
        Render();
    }
}

void WebRenderer::Render() {
    const Color clear = record_.clear();
    velmora_begin_frame(clear.r, clear.g, clear.b);
    for (const FrameRecord::Command& command : record_.commands()) {
        switch (command.kind) {
            case FrameRecord::Kind::Quad: {
                const FrameRecord::Quad& quad = record_.quads()[command.index];
                const Vec2(&c)[4] = quad.corners;
                const float flat[8] = {c[0].x, c[0].y, c[1].x, c[1].y,
                                       c[2].x, c[2].y, c[3].x, c[3].y};
                velmora_draw_quad(quad.texture, quad.source.x, quad.source.y, quad.source.w,
                                  quad.source.h, flat, quad.tint.r, quad.tint.g, quad.tint.b,
                                  quad.tint.a);
                break;
            }
            case FrameRecord::Kind::Line:
                DrawLine(record_.lines()[command.index]);
                break;
            case FrameRecord::Kind::Text:
                DrawRecordedText(record_.texts()[command.index]);
                break;
        }
    }
    rendered_ = true;
}

void WebRenderer::DrawLine(const FrameRecord::Line& line) {
    points_.clear();
    for (std::uint32_t i = 0; i < line.pointCount; ++i) {
        const Vec2& point = record_.points()[line.firstPoint + i];
        points_.push_back(point.x);
        points_.push_back(point.y);
    }
    velmora_draw_polyline(points_.data(), static_cast<int>(line.pointCount), line.width,
                          line.color.r, line.color.g, line.color.b, line.color.a);
}

void WebRenderer::DrawRecordedText(const TextDraw& text) {
    const float box[4] = {text.box.x, text.box.y, text.box.w, text.box.h};
    velmora_draw_text(text.text.c_str(), text.style == FontStyle::Bold ? 1 : 0,
                      PixelSize(text.pixelSize), text.color.r, text.color.g, text.color.b,
                      text.color.a, box, AlignCode(text.align), text.verticalCenter ? 1 : 0,
                      text.wrap ? 1 : 0);
}

Vec2 WebRenderer::MeasureText(const std::string& text, FontStyle style, float pixelSize) {
    float size[2] = {0, 0};
    velmora_measure_text(text.c_str(), style == FontStyle::Bold ? 1 : 0, PixelSize(pixelSize),
                         size);
    return {size[0], size[1]};
}

bool WebRenderer::SaveScreenshot(const std::string& path) {
    // The picture is read from the canvas, which a still frame would not have drawn on.
    if (!rendered_) {
        Render();
    }
    return velmora_save_screenshot(path.c_str()) != 0;
}

}  // namespace velmora
