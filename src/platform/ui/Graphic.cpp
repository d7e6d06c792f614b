#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace velmora {
namespace {

std::optional<Rect> Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w);
    float y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) {
        return std::nullopt;
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// One axis-aligned quad, cut to the clip rectangle with its source cut in proportion.
void EmitQuad(RenderBackend& renderer, int texture, Rect source, Rect target, Color tint,
              const std::optional<Rect>& clip) {
    if (target.w <= 0 || target.h <= 0) {
        return;
    }
    if (clip) {
        std::optional<Rect> visible = Intersect(target, *clip);
        if (!visible) {
            return;
        }
        float sx = source.w / target.w;
        float sy = source.h / target.h;
        source = {source.x + (visible->x - target.x) * sx, source.y + (visible->y - target.y) * sy,
                  visible->w * sx, visible->h * sy};
        target = *visible;
    }
    const Vec2 corners[4] = {{target.x, target.y},
                             {target.x + target.w, target.y},
                             {target.x + target.w, target.y + target.h},
                             {target.x, target.y + target.h}};
    renderer.DrawQuad(texture, source, corners, tint);
}

void EmitSliced(RenderBackend& renderer, const Sprite& sprite, Rect screen, Color tint,
                float borderScale, const std::optional<Rect>& clip) {
    for (const SpritePart& part : SliceSprite(sprite, screen, borderScale)) {
        if (part.source.w > 0 && part.source.h > 0) {
            EmitQuad(renderer, sprite.texture, part.source, part.target, tint, clip);
        }
    }
}

}  // namespace

int Graphic::Layer() const {
    Canvas* owner = canvas();
    return owner ? owner->layer : 1;
}

Canvas* Graphic::canvas() const {
    return FindCanvas(node());
}

Rect Graphic::ScreenRect() const {
    return UIScreenRect(node());
}

Color Graphic::DrawColor() const {
    Color c{color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
            color.a * stateTint.a};
    c.a *= GroupAlpha(node());
    return c;
}

std::optional<Rect> Graphic::ClipRect() const {
    std::optional<Rect> clip;
    for (const Node* n = node(); n; n = n->parent()) {
        if (auto* mask = n->GetComponent<RectMask2D>(); mask && mask->enabled()) {
            Rect r = UIScreenRect(n);
            clip = clip ? Intersect(*clip, r).value_or(Rect{r.x, r.y, 0, 0}) : r;
        }
    }
    return clip;
}

bool Graphic::HitTest(Vec2 screen) const {
    if (!raycastTarget || !IsActiveAndEnabled() || !canvas() || !GroupBlocksRaycasts(node())) {
        return false;
    }
    if (!ScreenRect().Contains(screen)) {
        return false;
    }
    std::optional<Rect> clip = ClipRect();
    return !clip || clip->Contains(screen);
}

void Image::Draw(DrawContext& context) {
    std::optional<UIFrame> frame = ComputeUIFrame(node());
    if (!frame) {
        return;
    }
    Color tint = DrawColor();
    if (tint.a <= 0.0f) {
        return;
    }
    Rect local = frame->rect;
    if (preserveAspect && sprite && sprite->source.w > 0 && sprite->source.h > 0 && local.w > 0 &&
        local.h > 0) {
        float aspect = sprite->source.w / sprite->source.h;
        Vec2 fitted{local.w, local.h};
        if (local.w / local.h > aspect) {
            fitted.x = local.h * aspect;
        } else {
            fitted.y = local.w / aspect;
        }
        // Shrinks towards the pivot, which is the local origin.
        float px = local.w > 0 ? -local.x / local.w : 0.5f;
        float py = local.h > 0 ? -local.y / local.h : 0.5f;
        local = {local.x + (local.w - fitted.x) * px, local.y + (local.h - fitted.y) * py, fitted.x,
                 fitted.y};
    }
    Rect source = sprite ? sprite->source : Rect{0, 0, 1, 1};
    if (type == ImageType::Filled) {
        float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (amount <= 0.0f) {
            return;
        }
        float cut = local.w * (1 - amount);
        float sourceCut = source.w * (1 - amount);
        if (fillOrigin == FillOrigin::Left) {
            local.w -= cut;
            source.w -= sourceCut;
        } else {
            local.x += cut;
            local.w -= cut;
            source.x += sourceCut;
            source.w -= sourceCut;
        }
    }
    UIFrame drawn = *frame;
    drawn.rect = local;
    Rect screen = CanvasToScreen(*frame->rootCanvas, drawn.CanvasRect());
    std::optional<Rect> clip = ClipRect();
    int texture = sprite ? sprite->texture : kSolidTexture;
    if (type == ImageType::Sliced && sprite && sprite->border.Any()) {
        float borderScale = frame->rootCanvas->ScaleFactor() * std::abs(frame->scale.x) /
                            (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
        EmitSliced(context.renderer, *sprite, screen, tint, borderScale, clip);
        return;
    }
    EmitQuad(context.renderer, texture, source, screen, tint, clip);
}

void Image::SetNativeSize() {
    if (!sprite || !node()) {
        return;
    }
    if (auto* rt = node()->GetComponent<RectTransform>()) {
        rt->SetSize({sprite->source.w, sprite->source.h});
    }
}

void Text::Draw(DrawContext& context) {
    if (text.empty()) {
        return;
    }
    std::optional<UIFrame> frame = ComputeUIFrame(node());
    if (!frame) {
        return;
    }
    Color tint = DrawColor();
    if (tint.a <= 0.0f) {
        return;
    }
    Rect screen = CanvasToScreen(*frame->rootCanvas, frame->CanvasRect());
    if (std::optional<Rect> clip = ClipRect(); clip && !Intersect(screen, *clip)) {
        return;
    }
    TextDraw draw;
    draw.text = text;
    draw.style = fontStyle;
    draw.pixelSize = fontSize * frame->rootCanvas->ScaleFactor() * std::abs(frame->scale.y);
    draw.color = tint;
    draw.box = screen;
    draw.align = alignment;
    draw.verticalCenter = verticalCenter;
    draw.wrap = wrap;
    if (draw.pixelSize <= 0.0f) {
        return;
    }
    context.renderer.DrawText(draw);
}

Vec2 Text::PreferredSize() const {
    Engine* engine = Engine::TryCurrent();
    if (!engine || text.empty()) {
        return {0, 0};
    }
    // Measured at the canvas scale so that hinting matches what is drawn.
    Canvas* root = FindRootCanvas(node());
    float scale = root ? root->ScaleFactor() : 1.0f;
    Vec2 pixels = engine->platform().Renderer().MeasureText(text, fontStyle, fontSize * scale);
    return {pixels.x / scale, pixels.y / scale};
}

}  // namespace velmora
