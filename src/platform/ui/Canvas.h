#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Drawable.h"
#include "platform/core/Math.h"

namespace velmora {

class CanvasScaler;
class Node;

// The root of a UI tree. Its drawables report `layer` as their Drawable::Layer(): 0 is the world,
// so UI uses 1 by default to draw over it; negative layers draw below the world.
class Canvas : public Component {
  public:
    int layer = 1;

    // Screen pixels per canvas unit: the CanvasScaler's factor, or 1 without one.
    float ScaleFactor() const { return Current().factor; }
    // The canvas size in canvas units (screen size / scale factor).
    Vec2 Size() const;

    // The screen size in pixels that the factor and the size are worked out for.
    Vec2 ScreenSize() const { return Current().screen; }

  protected:
    void OnAncestryChanged() override {
        scalerFound_ = false;
        values_.pass = 0;
    }

  private:
    struct Values {
        std::uint64_t pass = 0;
        Vec2 screen;
        float factor = 1;
    };
    // Every graphic asks several times a frame. Nothing changes the screen or a scaler while a
    // frame draws, so in a draw pass they are worked out once; outside one, every time.
    const Values& Current() const {
        const std::uint64_t pass = DrawPass::Current();
        return pass != 0 && values_.pass == pass ? values_ : WorkOut(pass);
    }
    const Values& WorkOut(std::uint64_t pass) const;

    // The scaler on this node, looked up again only after a component came or went here.
    mutable const CanvasScaler* scaler_ = nullptr;
    mutable bool scalerFound_ = false;
    mutable Values values_;
};

// Scales its canvas from a reference resolution to the screen. matchWidthOrHeight 0 follows the
// width, 1 the height; values between interpolate in log2 space.
class CanvasScaler : public Component {
  public:
    Vec2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;

    float ScaleFactor(Vec2 screen) const;
    static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);

  private:
    // Every UI drawable asks each frame; the logarithms are worked out again only when an input
    // changed.
    struct Memo {
        Vec2 screen;
        Vec2 reference;
        float match = 0;
        float factor = 0;
    };
    mutable std::optional<Memo> memo_;
};

// The game's rule: follow the width when the screen is relatively taller than 720 x 1280, else the
// height. Returns 0 or 1.
float ScreenMatchWidthOrHeight(Vec2 screen);
// The scale factor under that rule: the game's RESOLUTION_RATIO.
float ScreenResolutionRatio(Vec2 screen);

// The current screen size in pixels (the running engine's, or the design size without one).
Vec2 CurrentScreenSize();
// The nearest canvas at or above node (a nested canvas sets its own layer), and the root canvas.
Canvas* FindCanvas(const Node* node);
Canvas* FindRootCanvas(const Node* node);

}  // namespace velmora
