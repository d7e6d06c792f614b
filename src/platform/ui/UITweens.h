#pragma once

#include "platform/core/Drawable.h"
#include "platform/core/Math.h"
#include "platform/core/Tween.h"

namespace velmora {

class Graphic;
class Image;
class RectTransform;

// Tweens of UI values. The component is the tween's target, so TweenService::Kill(component)
// stops them and destroying the component does too.
Tween& DOFade(Graphic* graphic, float alpha, float duration);
Tween& DOColor(Graphic* graphic, Color to, float duration);
Tween& DOFade(GroupOpacity* group, float alpha, float duration);
// With snapping, the position moves in whole units.
Tween& DOAnchorPos(RectTransform* rect, Vec2 to, float duration, bool snapping = false);
Tween& DOAnchorPosY(RectTransform* rect, float to, float duration, bool snapping = false);

}  // namespace velmora
