/*
 * Builds tweens of UI values by handing TweenService or DOFloat small functions that read and
 * write one component. Those functions hold raw pointers, so the component must outlive its tween;
 * passing it as the target is what ties the two together.
 */
#include "platform/ui/UITweens.h"

#include <cmath>
#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace velmora {
namespace {

float Snapped(float value, bool snapping) {
    return snapping ? std::round(value) : value;
}

Tween& TweenVec2(const void* target, Vec2* value, Vec2 to, float duration, bool snapping = false) {
    // Shared by both functions: the first stores the starting value, the second blends from it.
    auto from = std::make_shared<Vec2>();
    return TweenService::Current().Add(
        target, duration, [value, from] { *from = *value; },
        [value, from, to, snapping](float t) {
            *value = {Snapped(from->x + (to.x - from->x) * t, snapping),
                      Snapped(from->y + (to.y - from->y) * t, snapping)};
        });
}

}  // namespace

Tween& DOFade(Graphic* graphic, float alpha, float duration) {
    return DOFloat(
        graphic, [graphic] { return graphic->color.a; },
        [graphic](float a) { graphic->color.a = a; }, alpha, duration);
}

Tween& DOColor(Graphic* graphic, Color to, float duration) {
    return DOColor(
        graphic, [graphic] { return graphic->color; }, [graphic](Color c) { graphic->color = c; },
        to, duration);
}

Tween& DOFade(GroupOpacity* group, float alpha, float duration) {
    return DOFloat(
        group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha,
        duration);
}

Tween& DOAnchorPos(RectTransform* rect, Vec2 to, float duration, bool snapping) {
    return TweenVec2(rect, &rect->anchoredPosition, to, duration, snapping);
}

Tween& DOAnchorPosY(RectTransform* rect, float to, float duration, bool snapping) {
    return DOFloat(
        rect, [rect] { return rect->anchoredPosition.y; },
        [rect, snapping](float y) { rect->anchoredPosition.y = Snapped(y, snapping); }, to,
        duration);
}

}  // namespace velmora
