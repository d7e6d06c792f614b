#include "platform/web/WebRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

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

// Antialiased edges reach a pixel past the shape; a box this much larger holds them.
constexpr float kEdge = 2;
constexpr float kEverywhere = std::numeric_limits<float>::max();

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

WebRenderer::Box WebRenderer::Bounds(const FrameRecord::Command& command) const {
    Box box{kEverywhere, kEverywhere, -kEverywhere, -kEverywhere};
    const auto take = [&box](Vec2 p, float margin) {
        box.x0 = std::min(box.x0, p.x - margin);
        box.y0 = std::min(box.y0, p.y - margin);
        box.x1 = std::max(box.x1, p.x + margin);
        box.y1 = std::max(box.y1, p.y + margin);
    };
    switch (command.kind) {
        case FrameRecord::Kind::Quad:
            for (const Vec2& corner : record_.quads()[command.index].corners) {
                take(corner, kEdge);
            }
            break;
        case FrameRecord::Kind::Line: {
            // Round joins and butt ends stay within half the width of every point.
            const FrameRecord::Line& line = record_.lines()[command.index];
            for (std::uint32_t i = 0; i < line.pointCount; ++i) {
                take(record_.points()[line.firstPoint + i], line.width / 2 + kEdge);
            }
            break;
        }
        case FrameRecord::Kind::Text: {
            // Where the browser puts the words is known only once it has laid them out, so the
            // box is generous: the whole width, a line of twice the size for every line the text
            // could break into, and the size again above and below.
            const TextDraw& text = record_.texts()[command.index];
            const float size = static_cast<float>(PixelSize(text.pixelSize));
            auto lines = 1 + std::count(text.text.begin(), text.text.end(), '\n');
            if (text.wrap) {
                lines += std::count(text.text.begin(), text.text.end(), ' ');
            }
            const float height = static_cast<float>(lines) * 2 * size;
            const float top =
                text.verticalCenter ? text.box.y + (text.box.h - height) / 2 : text.box.y;
            box = {-kEverywhere, top - size, kEverywhere, top + height + size};
            break;
        }
    }
    return box;
}

bool WebRenderer::SameAsDrawn(std::size_t now, std::size_t drawn) const {
    const FrameRecord::Command& a = record_.commands()[now];
    const FrameRecord::Command& b = drawn_.commands[drawn];
    if (a.kind != b.kind) {
        return false;
    }
    switch (a.kind) {
        case FrameRecord::Kind::Quad:
            return std::memcmp(&record_.quads()[a.index], &drawn_.quads[b.index],
                               sizeof(FrameRecord::Quad)) == 0;
        case FrameRecord::Kind::Line: {
            const FrameRecord::Line& x = record_.lines()[a.index];
            const FrameRecord::Line& y = drawn_.lines[b.index];
            return x.pointCount == y.pointCount && x.width == y.width && x.color == y.color &&
                   std::memcmp(&record_.points()[x.firstPoint], &drawn_.points[y.firstPoint],
                               x.pointCount * sizeof(Vec2)) == 0;
        }
        case FrameRecord::Kind::Text:
            return record_.texts()[a.index] == drawn_.texts[b.index];
    }
    return false;
}

void WebRenderer::AddArea(const Box& box) {
    if (box.x0 > box.x1 || box.y0 > box.y1) {
        return;
    }
    const auto joined = [](const Box& p, const Box& q) {
        return Box{std::min(p.x0, q.x0), std::min(p.y0, q.y0), std::max(p.x1, q.x1),
                   std::max(p.y1, q.y1)};
    };
    const auto size = [](const Box& p) {
        // In doubles: a text's box spans the whole float range.
        return (static_cast<double>(p.x1) - p.x0) * (static_cast<double>(p.y1) - p.y0);
    };
    // A box that meets one already there grows that one; otherwise it stands alone while there is
    // room, and then joins the area that it grows least.
    const auto meets = [&box](const Box& area) {
        return box.x0 <= area.x1 && area.x0 <= box.x1 && box.y0 <= area.y1 && area.y0 <= box.y1;
    };
    std::size_t best = areas_.size();
    double growth = 0;
    bool met = false;
    for (std::size_t i = 0; i < areas_.size() && !met; ++i) {
        const double more = size(joined(areas_[i], box)) - size(areas_[i]);
        met = meets(areas_[i]);
        if (met || best == areas_.size() || more < growth) {
            best = i;
            growth = more;
        }
    }
    if (!met && areas_.size() < kMostAreas) {
        areas_.push_back(box);
        return;
    }
    // The grown area may now meet others: they join it.
    Box grown = joined(areas_[best], box);
    areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(best));
    AddArea(grown);
}

bool WebRenderer::ChangedAreas(std::size_t sameStart) {
    areas_.clear();
    if (!drawn_.valid || !(record_.clear() == drawn_.clear)) {
        return false;
    }
    const std::size_t now = record_.commands().size();
    const std::size_t drawn = drawn_.commands.size();
    if (now == drawn) {
        // A draw that changed clears what it covered and what it covers now.
        for (std::size_t i = sameStart; i < now; ++i) {
            if (!SameAsDrawn(i, i)) {
                AddArea(boxes_[i]);
                AddArea(drawn_.boxes[i]);
            }
        }
        return true;
    }
    // Draws came or went: what lies between the unchanged start and the unchanged end.
    const std::size_t head = sameStart;
    std::size_t tail = 0;
    while (tail < now - head && tail < drawn - head &&
           SameAsDrawn(now - 1 - tail, drawn - 1 - tail)) {
        ++tail;
    }
    for (std::size_t i = head; i < now - tail; ++i) {
        AddArea(boxes_[i]);
    }
    for (std::size_t i = head; i < drawn - tail; ++i) {
        AddArea(drawn_.boxes[i]);
    }
    return true;
}

bool WebRenderer::Touches(const Box& box) const {
    return std::any_of(areas_.begin(), areas_.end(), [&box](const Box& area) {
        return box.x0 <= area.x1 && area.x0 <= box.x1 && box.y0 <= area.y1 && area.y0 <= box.y1;
    });
}

bool WebRenderer::CutByClip(const FrameRecord::Command& command) const {
    if (command.kind == FrameRecord::Kind::Line) {
        return true;
    }
    if (command.kind != FrameRecord::Kind::Quad) {
        return false;
    }
    const FrameRecord::Quad& quad = record_.quads()[command.index];
    const Vec2(&c)[4] = quad.corners;
    const bool upright = c[0].y == c[1].y && c[0].x == c[3].x;
    return quad.texture < 0 || !upright;
}

void WebRenderer::WidenAreas() {
    bool grown = true;
    while (grown) {
        grown = false;
        for (std::size_t i = layered_; i < boxes_.size(); ++i) {
            const Box& box = boxes_[i];
            if (!CutByClip(record_.commands()[i]) || !Touches(box)) {
                continue;
            }
            const bool inside = std::any_of(areas_.begin(), areas_.end(), [&box](const Box& a) {
                return a.x0 <= box.x0 && box.x1 <= a.x1 && a.y0 <= box.y0 && box.y1 <= a.y1;
            });
            if (!inside) {
                AddArea(box);
                grown = true;
            }
        }
    }
}

void WebRenderer::KeepAsDrawn() {
    drawn_.valid = true;
    drawn_.clear = record_.clear();
    drawn_.commands = record_.commands();
    drawn_.quads = record_.quads();
    drawn_.lines = record_.lines();
    drawn_.points = record_.points();
    drawn_.boxes = boxes_;
    // Assigned in place, so that the strings keep their storage.
    const std::size_t count = record_.TextCount();
    if (drawn_.texts.size() < count) {
        drawn_.texts.resize(count);
    }
    for (std::size_t i = 0; i < count; ++i) {
        drawn_.texts[i] = record_.texts()[i];
    }
}

std::size_t WebRenderer::SameStart() const {
    if (!drawn_.valid || !(record_.clear() == drawn_.clear)) {
        return 0;
    }
    const std::size_t most = std::min(record_.commands().size(), drawn_.commands.size());
    std::size_t same = 0;
    while (same < most && SameAsDrawn(same, same)) {
        ++same;
    }
    return same;
}

void WebRenderer::KeepLayer(std::size_t sameStart) {
    if (layered_ > sameStart) {
        layered_ = 0;
    }
    sinceLayer_ = std::min(sinceLayer_ + 1, kLayerEvery);
    // The first draws held over three frames: the last two and this one.
    const bool steady = sameStart > layered_ && sameStart <= lastSameStart_;
    lastSameStart_ = sameStart;
    if (!steady || sinceLayer_ < kLayerEvery) {
        return;
    }
    const Color clear = record_.clear();
    layered_ = 0;
    velmora_begin_layer(clear.r, clear.g, clear.b);
    for (std::size_t i = 0; i < sameStart; ++i) {
        DrawCommand(record_.commands()[i]);
    }
    velmora_end_layer();
    layered_ = sameStart;
    sinceLayer_ = 0;
}

void WebRenderer::Render() {
    if (velmora_canvas_lost() != 0) {
        drawn_.valid = false;
    }
    boxes_.clear();
    for (const FrameRecord::Command& command : record_.commands()) {
        boxes_.push_back(Bounds(command));
    }
    const std::size_t sameStart = SameStart();
    KeepLayer(sameStart);
    const bool part = ChangedAreas(sameStart);
    if (part) {
        WidenAreas();
    }
    if (part && areas_.empty()) {
        // What changed draws nothing visible.
        KeepAsDrawn();
        rendered_ = true;
        return;
    }
    const Color clear = record_.clear();
    // The canvas may still draw all of it: a changed size, or a change over most of it.
    const bool clipped =
        velmora_begin_frame(clear.r, clear.g, clear.b, part ? &areas_[0].x0 : nullptr,
                            part ? static_cast<int>(areas_.size()) : 0, layered_ > 0 ? 1 : 0) != 0;
    if (!clipped) {
        DrawCommands(nullptr);
    }
    // One box at a time: a clip of one upright rectangle cuts the canvas's pixels as they are,
    // where one of several would blend the edges of shapes a shade differently.
    for (std::size_t i = 0; clipped && i < areas_.size(); ++i) {
        velmora_begin_box(static_cast<int>(i));
        DrawCommands(&areas_[i]);
        velmora_end_box();
    }
    KeepAsDrawn();
    rendered_ = true;
}

void WebRenderer::DrawCommands(const Box* area) {
    for (std::size_t i = layered_; i < record_.commands().size(); ++i) {
        const Box& box = boxes_[i];
        if (area == nullptr ||
            !(box.x1 < area->x0 || area->x1 < box.x0 || box.y1 < area->y0 || area->y1 < box.y0)) {
            DrawCommand(record_.commands()[i]);
        }
    }
}

void WebRenderer::DrawCommand(const FrameRecord::Command& command) {
    switch (command.kind) {
        case FrameRecord::Kind::Quad: {
            const FrameRecord::Quad& quad = record_.quads()[command.index];
            const Vec2(&c)[4] = quad.corners;
            const float flat[8] = {c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y};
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
    // The picture is read from the canvas: the frame is drawn on it first, as at its end.
    if (!rendered_) {
        Render();
    }
    return velmora_save_screenshot(path.c_str()) != 0;
}

}  // namespace velmora
