#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Backend.h"
#include "platform/core/Drawable.h"
#include "platform/core/Math.h"
#include "platform/core/Sprite.h"
#include "platform/ui/UIPath.h"

namespace velmora {

class Canvas;

// Clips the UI drawn under it (and the pointer hits there) to its rectangle: a scroll viewport.
class RectMask2D : public Component {};

// A UI drawable: drawn in hierarchy order on its canvas's layer, with an alpha multiplied by every
// GroupOpacity above it. A raycast target takes pointer input (and blocks what lies below).
class Graphic : public Drawable {
  public:
    Color color;
    bool raycastTarget = true;

    int Layer() const override;
    Canvas* canvas() const;
    Rect ScreenRect() const;
    // True when the pointer at this screen position hits this graphic (ignoring what is above it).
    bool HitTest(Vec2 screen) const;

    // The look a selectable gives its target (pressed, disabled); multiplies color when drawn.
    Color stateTint;
    // color x stateTint, alpha x group alpha.
    Color DrawColor() const;

  protected:
    Graphic() : Drawable(Kind::Graphic) {}

    // What every drawing starts from: the placement, the clip and the colour; none when the
    // graphic is not under a canvas or is fully transparent.
    struct DrawSetup {
        UIPath::Placement placement;
        Color tint;
    };
    // False when there is nothing to draw.
    bool PrepareDraw(DrawSetup& setup) const;
    void OnAncestryChanged() override {
        Drawable::OnAncestryChanged();
        path_.Invalidate();
    }

  private:
    mutable UIPath path_;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillOrigin { Left, Right };

// A sprite (or, without one, a plain rectangle of its colour) stretched over its rectangle.
class Image : public Graphic {
  public:
    std::shared_ptr<const Sprite> sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    // Filled: the part of the width shown, from fillOrigin.
    float fillAmount = 1.0f;
    FillOrigin fillOrigin = FillOrigin::Left;
    // Sliced: sprite border pixels per canvas unit.
    float pixelsPerUnitMultiplier = 1.0f;

    void Draw(DrawContext& context) override;

  private:
    // The nine parts of the last slicing and the bits of what they were cut from and into, so
    // that the kept parts are exactly those a new slicing would give: most sliced images stand
    // still, and slicing rounds sixteen edges to whole pixels.
    using SliceKey = std::array<std::uint32_t, 13>;
    const std::array<SpritePart, 9>& Slices(const Sprite& sprite, Rect screen, float borderScale);
    SliceKey sliceKey_{};
    std::array<SpritePart, 9> slices_{};
    bool sliced_ = false;
};

// How a text sits in its rectangle, in screen pixels: the size it is drawn at, the room it takes
// at that size (wrapped when it wraps), the rectangle and the size it was asked to be drawn at.
struct TextFit {
    float pixelSize = 0;
    Vec2 size;
    Vec2 box;
    float askedPixelSize = 0;
    bool Overflows() const;
    // The drawn size as a part of the asked one: 1 when the text did not have to shrink.
    float DrawnShare() const;
};

// A text string drawn by the renderer into its screen rectangle.
class Text : public Graphic {
  public:
    std::string text;
    FontStyle fontStyle = FontStyle::Regular;
    float fontSize = 32;  // canvas units
    // Above 0, a text too big for its rectangle is drawn smaller, down to this size (canvas
    // units), so that a long translation still fits its box.
    float minFontSize = 0;
    TextAlign alignment = TextAlign::Center;
    bool verticalCenter = true;  // otherwise the top of the rectangle
    bool wrap = true;

    void Draw(DrawContext& context) override;
    // Width and height of the text on one line, in canvas units (no wrapping).
    Vec2 PreferredSize() const;
    // Where the text would be drawn now; none while it is not on a canvas.
    std::optional<TextFit> Fit() const;

  private:
    TextDraw draw_;
    // The last fit, kept because measuring text is slow and texts rarely change.
    struct FitKey {
        std::string text;
        FontStyle style;
        float pixelSize;
        float minPixelSize;
        float boxWidth;
        float boxHeight;
        bool wrap;
    };
    TextFit FitInto(Vec2 box, float pixelSize, float scale) const;
    mutable std::optional<FitKey> fitKey_;
    mutable TextFit fit_;
};

// The renderer's contract for a texture below 0: a plain quad filled with the tint.
inline constexpr int kSolidTexture = -1;

}  // namespace velmora
