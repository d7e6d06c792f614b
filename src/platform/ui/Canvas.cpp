/*
 * Works out how many screen pixels one canvas unit covers, and finds the canvas that governs a
 * node. WorkOut reads the screen size, asks the scaler on the canvas's own node for the factor and
 * stores both under the draw pass number, from which Size derives the canvas size. The free
 * functions apply the design-size rule without needing a canvas.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace velmora {

float CanvasScaler::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) {
        return 1.0f;
    }
    // Blending logarithms makes doubling one side and halving the other cancel out at match 0.5.
    // For 1440 x 1280 against 720 x 1280 the logs are 1 and 0, so match 0 gives 2, match 1 gives 1
    // and match 0.5 gives about 1.41.
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    float t = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float CanvasScaler::ScaleFactor(Vec2 screen) const {
    if (!memo_ || memo_->screen != screen || memo_->reference != referenceResolution ||
        memo_->match != matchWidthOrHeight) {
        memo_ = Memo{screen, referenceResolution, matchWidthOrHeight,
                     ScaleFactorFor(screen, referenceResolution, matchWidthOrHeight)};
    }
    return memo_->factor;
}

float ScreenMatchWidthOrHeight(Vec2 screen) {
    // A 1080 x 2400 screen gives 1.5 < 1.875, so 0. On equal ratios it returns 1, though both
    // sides then give the same factor.
    return screen.x / Camera::kDesignWidth < screen.y / Camera::kDesignHeight ? 0.0f : 1.0f;
}

float ScreenResolutionRatio(Vec2 screen) {
    Camera camera;
    camera.SetScreenSize(screen);
    return camera.PixelsPerUnit();
}

Vec2 CurrentScreenSize() {
    if (Engine* engine = Engine::TryCurrent()) {
        return engine->platform().ScreenSize();
    }
    return {Camera::kDesignWidth, Camera::kDesignHeight};
}

const Canvas::Values& Canvas::WorkOut(std::uint64_t pass) const {
    // The flag is separate from the pointer so that finding no scaler is remembered too, instead
    // of searching again on each call.
    if (!scalerFound_) {
        scalerFound_ = true;
        scaler_ = node() ? node()->GetComponent<CanvasScaler>() : nullptr;
    }
    values_.pass = pass;
    values_.screen = CurrentScreenSize();
    values_.factor = scaler_ ? scaler_->ScaleFactor(values_.screen) : 1.0f;
    return values_;
}

Vec2 Canvas::Size() const {
    const Values& values = Current();
    return {values.screen.x / values.factor, values.screen.y / values.factor};
}

Canvas* FindCanvas(const Node* node) {
    for (; node; node = node->parent()) {
        if (auto* canvas = node->GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

Canvas* FindRootCanvas(const Node* node) {
    // Overwritten at each canvas on the way up, so the highest one remains; null when there is
    // none.
    Canvas* found = nullptr;
    for (; node; node = node->parent()) {
        if (auto* canvas = node->GetComponent<Canvas>()) {
            found = canvas;
        }
    }
    return found;
}

}  // namespace velmora
