/*
 * Turns the UI's images and texts into quads and text draws in screen pixels. A draw starts in
 * PrepareDraw, which refreshes the cached path to the root canvas, works out the tint and then the
 * placement with its clip. Image shapes its rectangle in local units before converting it to
 * pixels, and its quads are cut to the clip; Text drops out when its box misses the clip, and may
 * shrink its font first. Both keep their last costly result, the nine slices or the fitted size,
 * keyed by the inputs it came from.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace velmora {
namespace {

// One axis-aligned quad, cut to the clip rectangle with its source cut in proportion.
void EmitQuad(RenderBackend& renderer, int texture, Rect source, Rect target, Color tint,
              const std::optional<Rect>& clip) {
    // An empty target draws nothing, and returning here also keeps the divisions below from
    // dividing by zero.
    if (target.w <= 0 || target.h <= 0) {
        return;
    }
    if (clip) {
        std::optional<Rect> visible = Intersect(target, *clip);
        if (!visible) {
            return;
        }
        // Source units per screen pixel. A source 64 wide on a target 128 wide gives 0.5, so a
        // clip that hides the left 32 pixels moves source.x by 16 and leaves a source width of 48.
        float sx = source.w / target.w;
        float sy = source.h / target.h;
        source = {source.x + (visible->x - target.x) * sx, source.y + (visible->y - target.y) * sy,
                  visible->w * sx, visible->h * sy};
        // Replaced only after the source is cut, since the cut is measured from the old target
        // corner.
        target = *visible;
    }
    renderer.DrawUprightQuad(texture, source, target, tint);
}

// The widest single word: a renderer that wraps may break a word that is wider than the line,
// which fits the box on paper but reads as two broken halves, so such a word counts as too wide.
float WidestWord(RenderBackend& renderer, const std::string& text, FontStyle style, float size) {
    float widest = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // Neighbouring separators give an empty word, which is not measured.
        if (end > start) {
            widest = std::max(widest,
                              renderer.MeasureText(text.substr(start, end - start), style, size).x);
        }
        start = end + 1;
    }
    return widest;
}

}  // namespace

int Graphic::Layer() const {
    Canvas* owner = canvas();
    return owner ? owner->layer : 1;
}

Canvas* Graphic::canvas() const {
    // The result can be ignored here: a missing canvas comes back as null, which Layer turns into
    // layer 1.
    path_.Refresh(node());
    return path_.canvas();
}

Rect Graphic::ScreenRect() const {
    if (!path_.Refresh(node())) {
        return {};
    }
    return CanvasToScreen(*path_.rootCanvas(), path_.Place().frame.CanvasRect());
}

Color Graphic::DrawColor() const {
    Color c{color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
            color.a * stateTint.a};
    // Alphas multiply: a colour at 0.8, a state tint at 0.5 and a group at 0.5 draw at 0.2.
    c.a *= Groups().Alpha();
    return c;
}

bool Graphic::HitTest(Vec2 screen) const {
    // The path must be refreshed before Place, which needs a root canvas to start from.
    if (!raycastTarget || !IsActiveAndEnabled() || !path_.Refresh(node()) ||
        !Groups().BlocksRaycasts()) {
        return false;
    }
    UIPath::Placement placement = path_.Place();
    if (!CanvasToScreen(*path_.rootCanvas(), placement.frame.CanvasRect()).Contains(screen)) {
        return false;
    }
    // The clip is in screen pixels like the pointer, so what a mask hides cannot be hit either.
    return !placement.clip || placement.clip->Contains(screen);
}

bool Graphic::PrepareDraw(DrawSetup& setup) const {
    if (!path_.Refresh(node())) {
        return false;
    }
    // The tint comes before the placement, so a fully transparent graphic is spared the work of
    // placing it.
    setup.tint = DrawColor();
    if (setup.tint.a <= 0.0f) {
        return false;
    }
    path_.Place(setup.placement);
    return true;
}

void Image::Draw(DrawContext& context) {
    DrawSetup setup;
    if (!PrepareDraw(setup)) {
        return;
    }
    const UIFrame& frame = setup.placement.frame;
    const std::optional<Rect>& clip = setup.placement.clip;
    Rect local = frame.rect;
    // With an empty side on either the sprite or the rectangle there is no ratio to keep, and the
    // rectangle stays as it is.
    if (preserveAspect && sprite && sprite->source.w > 0 && sprite->source.h > 0 && local.w > 0 &&
        local.h > 0) {
        float aspect = sprite->source.w / sprite->source.h;
        Vec2 fitted{local.w, local.h};
        // The side that is too long for the sprite's ratio shrinks. A square sprite in a 200 by
        // 100 rectangle becomes 100 by 100; with a centred pivot local.x goes from -100 to -50.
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
        // Rectangle and source lose the same share, so the picture is cut and not squeezed. At a
        // fill of 0.25, a width of 200 loses 150 and a source width of 64 loses 48, leaving 50 and
        // 16.
        float cut = local.w * (1 - amount);
        float sourceCut = source.w * (1 - amount);
        if (fillOrigin == FillOrigin::Left) {
            local.w -= cut;
            source.w -= sourceCut;
        } else {
            // Filling from the right keeps the right edge in place, so the left edges move in by
            // the cut.
            local.x += cut;
            local.w -= cut;
            source.x += sourceCut;
            source.w -= sourceCut;
        }
    }
    // A copy with the shaped rectangle keeps the node's offset and scale for the conversion.
    UIFrame drawn = frame;
    drawn.rect = local;
    Rect screen = CanvasToScreen(*frame.rootCanvas, drawn.CanvasRect());
    int texture = sprite ? sprite->texture : kSolidTexture;
    if (type == ImageType::Sliced && sprite && sprite->border.Any()) {
        // Screen pixels per border pixel: a canvas factor of 2, a node scale of 1.5 and a
        // multiplier of 2 give 1.5. The absolute value keeps the borders positive on a mirrored
        // node.
        float borderScale = frame.rootCanvas->ScaleFactor() * std::abs(frame.scale.x) /
                            (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
        // Slices are cut from the whole rectangle and clipped one by one, so a moving clip alone
        // does not force a new slicing.
        for (const SpritePart& part : Slices(*sprite, screen, borderScale)) {
            if (part.source.w > 0 && part.source.h > 0) {
                EmitQuad(context.renderer, texture, part.source, part.target, setup.tint, clip);
            }
        }
        return;
    }
    EmitQuad(context.renderer, texture, source, screen, setup.tint, clip);
}

const std::array<SpritePart, 9>& Image::Slices(const Sprite& sprite, Rect screen,
                                               float borderScale) {
    // Comparing bits is stricter than comparing floats: 0 and -0 count as different, while a NaN
    // matches itself and does not cause a new slicing on every draw.
    const auto bits = [](float value) {
        std::uint32_t out = 0;
        std::memcpy(&out, &value, sizeof out);
        return out;
    };
    const Rect& s = sprite.source;
    const SpriteBorder& b = sprite.border;
    const SliceKey key{bits(s.x),        bits(s.y),      bits(s.w),      bits(s.h),
                       bits(b.left),     bits(b.top),    bits(b.right),  bits(b.bottom),
                       bits(screen.x),   bits(screen.y), bits(screen.w), bits(screen.h),
                       bits(borderScale)};
    // Until sliced_ is set, slices_ holds no result, whatever the key says. The returned reference
    // is overwritten by the next call with other inputs.
    if (!sliced_ || key != sliceKey_) {
        sliceKey_ = key;
        slices_ = SliceSprite(sprite, screen, borderScale);
        sliced_ = true;
    }
    return slices_;
}

void Text::Draw(DrawContext& context) {
    if (text.empty()) {
        return;
    }
    DrawSetup setup;
    if (!PrepareDraw(setup)) {
        return;
    }
    const UIFrame& frame = setup.placement.frame;
    const std::optional<Rect>& clip = setup.placement.clip;
    Rect screen = CanvasToScreen(*frame.rootCanvas, frame.CanvasRect());
    if (clip && !Intersect(screen, *clip)) {
        return;
    }
    // Kept between frames: assigning the same text again reuses the string's storage.
    TextDraw& draw = draw_;
    draw.text = text;
    draw.style = fontStyle;
    const float scale = frame.rootCanvas->ScaleFactor() * std::abs(frame.scale.y);
    // From canvas units to pixels: size 32 at a canvas factor of 1.5 and a node scale of 0.5 is 24
    // pixels.
    draw.pixelSize = fontSize * scale;
    if (minFontSize > 0) {
        draw.pixelSize = FitInto({screen.w, screen.h}, draw.pixelSize, scale).pixelSize;
    }
    draw.color = setup.tint;
    draw.box = screen;
    draw.align = alignment;
    draw.verticalCenter = verticalCenter;
    draw.wrap = wrap;
    if (draw.pixelSize <= 0.0f) {
        return;
    }
    context.renderer.DrawText(draw);
}

bool TextFit::Overflows() const {
    // Half a pixel of rounding is not an overflow.
    constexpr float kSlack = 0.5f;
    // In a box 100 wide, a text of 100.4 fits and one of 100.6 overflows.
    return size.x > box.x + kSlack || size.y > box.y + kSlack;
}

float TextFit::DrawnShare() const {
    return askedPixelSize > 0 ? pixelSize / askedPixelSize : 1.0f;
}

// Unlike Draw, this measures even when minFontSize is 0; the size then stays as asked and the
// result tells whether it overflows.
std::optional<TextFit> Text::Fit() const {
    std::optional<UIFrame> frame = ComputeUIFrame(node());
    if (!frame || text.empty()) {
        return std::nullopt;
    }
    Rect screen = CanvasToScreen(*frame->rootCanvas, frame->CanvasRect());
    const float scale = frame->rootCanvas->ScaleFactor() * std::abs(frame->scale.y);
    return FitInto({screen.w, screen.h}, fontSize * scale, scale);
}

TextFit Text::FitInto(Vec2 box, float pixelSize, float scale) const {
    Engine* engine = Engine::TryCurrent();
    // Nothing can be measured here, so the asked size comes back with a zero extent, and the kept
    // fit is left alone.
    if (!engine || pixelSize <= 0.0f) {
        return {pixelSize, {0, 0}, box, pixelSize};
    }
    // Capped at the asked size, so a minimum above the font size never enlarges the text.
    const float minPixelSize = std::min(minFontSize * scale, pixelSize);
    // Compared field by field, so that a text drawn again as it was copies nothing.
    if (fitKey_ && fitKey_->text == text && fitKey_->style == fontStyle &&
        fitKey_->pixelSize == pixelSize && fitKey_->minPixelSize == minPixelSize &&
        fitKey_->boxWidth == box.x && fitKey_->boxHeight == box.y && fitKey_->wrap == wrap) {
        return fit_;
    }
    FitKey key{text, fontStyle, pixelSize, minPixelSize, box.x, box.y, wrap};
    RenderBackend& renderer = engine->platform().Renderer();
    auto measure = [&](float size) {
        if (!wrap) {
            return renderer.MeasureText(text, fontStyle, size);
        }
        Vec2 wrapped = renderer.MeasureWrappedText(text, fontStyle, size, box.x);
        // Raising the width to the widest word makes a word too long for the line count as an
        // overflow.
        wrapped.x = std::max(wrapped.x, WidestWord(renderer, text, fontStyle, size));
        return wrapped;
    };
    // A step of about one pixel at the usual sizes keeps the text as big as it can be.
    constexpr float kStep = 0.96f;
    TextFit fit{pixelSize, measure(pixelSize), box, pixelSize};
    // With a minimum of 38, a size of 40 goes to 38.4 and then to exactly 38, where the loop ends
    // even if the text still overflows. Without a minimum the text is measured once.
    while (minFontSize > 0 && fit.Overflows() && fit.pixelSize > minPixelSize) {
        fit.pixelSize = std::max(minPixelSize, fit.pixelSize * kStep);
        fit.size = measure(fit.pixelSize);
    }
    fitKey_ = std::move(key);
    fit_ = fit;
    return fit;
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
    // Back to canvas units: at a factor of 2, a font of 32 is measured at 64, and 300 pixels
    // become 150.
    return {pixels.x / scale, pixels.y / scale};
}

}  // namespace velmora
