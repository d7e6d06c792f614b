/*
 * Passes each drawing request to the page through the velmora_ bridge functions, which take plain
 * numbers, C strings and float arrays, so vectors, rectangles and enums are flattened here first.
 * Quads, lines and texts that would show nothing are dropped before the crossing. Drawing and
 * measuring text share the same size rounding, so a measurement is made at the font size that is
 * later drawn. Between calls the class keeps only a scratch buffer for line points.
 */
#include "platform/web/WebRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/web/WebBridge.h"

namespace velmora {
namespace {

// Fonts come in whole pixel sizes, as on the desktop.
int PixelSize(float size) {
    // A size of 14.5 becomes 15, while 0.3 rounds to 0 and is raised to 1, so the page is not
    // asked for a font of size zero.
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
    // On failure width and height keep whatever the caller had in them, so the result must be
    // tested for -1 before they are used.
    if (texture < 0) {
        LogWarning("cannot read picture " + path);
        return -1;
    }
    width = size[0];
    height = size[1];
    return texture;
}

void WebRenderer::BeginFrame(Color clear) {
    velmora_begin_frame(clear.r, clear.g, clear.b);
}

void WebRenderer::DrawQuad(int texture, Rect source, const Vec2 (&corners)[4], Color tint) {
    if (tint.a <= 0) {
        return;
    }
    const float flat[8] = {corners[0].x, corners[0].y, corners[1].x, corners[1].y,
                           corners[2].x, corners[2].y, corners[3].x, corners[3].y};
    velmora_draw_quad(texture, source.x, source.y, source.w, source.h, flat, tint.r, tint.g, tint.b,
                      tint.a);
}

void WebRenderer::DrawPolyline(const std::vector<Vec2>& points, float width, Color color) {
    if (points.size() < 2 || color.a <= 0) {
        return;
    }
    // The buffer is a member so that later lines can reuse its memory. Three points fill six
    // floats, but the count passed on is 3, in points.
    points_.clear();
    for (const Vec2& point : points) {
        points_.push_back(point.x);
        points_.push_back(point.y);
    }
    velmora_draw_polyline(points_.data(), static_cast<int>(points.size()), width, color.r, color.g,
                          color.b, color.a);
}

void WebRenderer::DrawText(const TextDraw& text) {
    if (text.text.empty() || text.color.a <= 0) {
        return;
    }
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
    return velmora_save_screenshot(path.c_str()) != 0;
}

}  // namespace velmora
