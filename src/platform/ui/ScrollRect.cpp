/*
 * Moves a content rectangle under a view by dragging, inertia and spring-back. The drag handlers
 * record a start and place the content from the pointer's total travel, while Update, once a
 * frame, coasts or springs the released content, measures speed during a drag and reports changes.
 * Both rely on CalculateOffset, which turns the bounds from ComputeBounds into the shift that
 * would close a gap at an edge. The shared state is velocity, the drag start and the previous
 * position, so Update must store that position after its own move.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace velmora {
namespace {

float Axis(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Gives the visible part of an overshoot, with its sign. It grows ever more slowly and stays below
// viewSize: for a view of 100, an overshoot of 100 shows as (1 - 1 / 1.55) * 100, about 35.5.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) {
        return 0;
    }
    float magnitude = (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize;
    return overStretching < 0 ? -magnitude : magnitude;
}

// A critically damped spring towards target (the usual game-programming smooth damp).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // Keeps the division below finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // A cheap approximation of exp(-x), which stays between 0 and 1 for a positive step, so long
    // frames do not make the spring blow up.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step passed the target or the spring started on it. Landing exactly there
    // stops it from swinging to the other side.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        speed = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

// Unscaled time keeps scrolling at its usual speed when game time is slowed or paused. Without an
// engine a 60 Hz frame is assumed.
double FrameDelta() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->clock().unscaledDeltaTime() : 1.0 / 60.0;
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* view = viewport.get()) {
        return view;
    }
    return node() ? node()->GetComponent<RectTransform>() : nullptr;
}

bool ScrollRect::ComputeBounds(Bounds& view, Bounds& contentBounds) const {
    RectTransform* target = content.get();
    RectTransform* viewRect = ViewRect();
    // The parent is required because both bounds are expressed in its space, the one in which
    // anchoredPosition moves the content. On false the outputs are left as they were.
    if (!target || !viewRect || !target->node()->parent()) {
        return false;
    }
    std::optional<UIFrame> parent = ComputeUIFrame(target->node()->parent());
    std::optional<UIFrame> own = ComputeUIFrame(target->node());
    if (!parent || !own) {
        return false;
    }
    // Going through canvas units lets the viewport sit anywhere under the canvas. A negative scale
    // would swap the corners, hence the min and max.
    auto toParent = [&](Rect canvasRect) {
        Vec2 a = parent->FromCanvas({canvasRect.x, canvasRect.y});
        Vec2 b = parent->FromCanvas({canvasRect.x + canvasRect.w, canvasRect.y + canvasRect.h});
        return Bounds{{std::min(a.x, b.x), std::min(a.y, b.y)},
                      {std::max(a.x, b.x), std::max(a.y, b.y)}};
    };
    view = toParent(UICanvasRect(viewRect->node()));
    contentBounds = toParent(own->CanvasRect());
    for (int axis = 0; axis < 2; ++axis) {
        // Padding a small content to the view's size leaves it no room to scroll. With an excess
        // of 100 and a pivot of 1 on y, min drops by 100 and max stays, so the content rests
        // against the top.
        float excess = Axis(view.size(), axis) - Axis(contentBounds.size(), axis);
        if (excess > 0) {
            float pivot = Axis(target->pivot, axis);
            Axis(contentBounds.min, axis) -= excess * pivot;
            Axis(contentBounds.max, axis) += excess * (1 - pivot);
        }
    }
    return true;
}

// Returns the correction to add after moving the content by delta, zero where no gap opens or the
// axis is locked. With a view of 0..100 and content of 0..300, a delta of 20 gives -20, and a
// delta of -220 gives 20.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    Bounds view;
    Bounds bounds;
    if (movementType == MovementType::Unrestricted || !ComputeBounds(view, bounds)) {
        return offset;
    }
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) {
            continue;
        }
        float minOffset = Axis(view.min, axis) - (Axis(bounds.min, axis) + Axis(delta, axis));
        float maxOffset = Axis(view.max, axis) - (Axis(bounds.max, axis) + Axis(delta, axis));
        // The small tolerance keeps rounding errors from counting as a gap and waking the spring.
        if (minOffset < -0.001f) {
            Axis(offset, axis) = minOffset;
        } else if (maxOffset > 0.001f) {
            Axis(offset, axis) = maxOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* target = content.get();
    if (!target) {
        return;
    }
    // A locked axis keeps its present value, whatever the drag or the inertia worked out for it.
    if (!horizontal) {
        position.x = target->anchoredPosition.x;
    }
    if (!vertical) {
        position.y = target->anchoredPosition.y;
    }
    target->anchoredPosition = position;
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    Bounds view;
    Bounds bounds;
    if (!ComputeBounds(view, bounds)) {
        return 0;
    }
    float hidden = Axis(bounds.size(), axis) - Axis(view.size(), axis);
    // Nothing is hidden, so there is no range to divide by; the answer is just which side the
    // content lies on.
    if (hidden <= 0.001f) {
        return Axis(view.min, axis) > Axis(bounds.min, axis) ? 1.0f : 0.0f;
    }
    // With a view of 0..100 and content of -50..250, 200 units are hidden and 50 lie below the
    // view, which gives 0.25.
    return (Axis(view.min, axis) - Axis(bounds.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    Bounds view;
    Bounds bounds;
    RectTransform* target = content.get();
    if (!target || !ComputeBounds(view, bounds)) {
        return;
    }
    float hidden = Axis(bounds.size(), axis) - Axis(view.size(), axis);
    // The inverse of NormalizedOnAxis: 0.25 with 200 units hidden puts the content's low edge 50
    // below the view's. The value is not limited to 0..1, and the write below ignores the
    // horizontal and vertical switches.
    float wantedMin = Axis(view.min, axis) - value * hidden;
    float shift = wantedMin - Axis(bounds.min, axis);
    if (std::abs(shift) > 0.01f) {
        Axis(target->anchoredPosition, axis) += shift;
        // Otherwise leftover inertia would carry the content away from the position just set.
        Axis(velocity, axis) = 0;
    }
}

float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedOnAxis(0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedOnAxis(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedOnAxis(value, 1);
}
void ScrollRect::SetNormalizedPosition(Vec2 value) {
    SetNormalizedOnAxis(value.x, 0);
    SetNormalizedOnAxis(value.y, 1);
}

// The content's parent stays put while the content scrolls, so pointer differences in its space
// can be added straight to anchoredPosition, whatever the canvas scale.
Vec2 ScrollRect::PointerInContentParent(Vec2 screen) const {
    RectTransform* target = content.get();
    Canvas* root = target ? FindRootCanvas(target->node()) : nullptr;
    std::optional<UIFrame> parent =
        target ? ComputeUIFrame(target->node()->parent()) : std::nullopt;
    if (!root || !parent) {
        return screen;
    }
    return parent->FromCanvas(ScreenToCanvas(*root, screen));
}

void ScrollRect::OnInitializePotentialDrag(const PointerEvent&) {
    // A press alone catches coasting content, before any drag begins.
    StopMovement();
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
    if (!IsActiveAndEnabled() || !content) {
        return;
    }
    dragging_ = true;
    // From the press, so that the content keeps under the finger (the drag threshold is not lost).
    pointerStart_ = PointerInContentParent(event.pressPosition);
    contentStart_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    if (!dragging_ || !IsActiveAndEnabled() || !content) {
        return;
    }
    Vec2 pointer = PointerInContentParent(event.position);
    // Always measured from the drag's start and not from the last event, so that clamping and
    // rubber do not add up and the content meets the finger again on the way back.
    Vec2 position{contentStart_.x + pointer.x - pointerStart_.x,
                  contentStart_.y + pointer.y - pointerStart_.y};
    Vec2 current = content->anchoredPosition;
    Vec2 offset = CalculateOffset({position.x - current.x, position.y - current.y});
    position.x += offset.x;
    position.y += offset.y;
    if (movementType == MovementType::Elastic) {
        Bounds view;
        Bounds bounds;
        ComputeBounds(view, bounds);
        for (int axis = 0; axis < 2; ++axis) {
            if (Axis(offset, axis) != 0) {
                // The offset has just brought the position to the edge; subtracting the reduced
                // offset lets it out again. An offset of -100 in a view of 100 leaves the content
                // about 35.5 past the edge. A nonzero offset also means that the bounds could be
                // computed, so view is filled in.
                Axis(position, axis) -= RubberDelta(Axis(offset, axis), Axis(view.size(), axis));
            }
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    // Later drag events are ignored until a new OnBeginDrag, even if the component is enabled
    // again meanwhile.
    dragging_ = false;
    StopMovement();
}

void ScrollRect::Update() {
    RectTransform* target = content.get();
    if (!target) {
        return;
    }
    float dt = static_cast<float>(FrameDelta());
    Vec2 offset = CalculateOffset({0, 0});
    if (!dragging_ && dt > 0 &&
        (offset.x != 0 || offset.y != 0 || velocity.x != 0 || velocity.y != 0)) {
        Vec2 position = target->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            // A reference, so the spring and the inertia below write straight into velocity.
            float& speed = Axis(velocity, axis);
            if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                float& p = Axis(position, axis);
                p = SmoothDamp(p, p + Axis(offset, axis), speed, elasticity, dt);
                if (std::abs(speed) < 1) {
                    speed = 0;
                }
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: 0.135
                // keeps about 0.967 of the speed over 1/60 second and 0.135 over a full one.
                speed *= std::pow(decelerationRate, dt);
                if (std::abs(speed) < 1) {
                    speed = 0;
                }
                Axis(position, axis) += speed * dt;
            } else {
                speed = 0;
            }
        }
        // Removes the overshoot before the position is written, so clamped content is not shown
        // past its edge by this step.
        if (movementType == MovementType::Clamped) {
            Vec2 clamp = CalculateOffset(
                {position.x - target->anchoredPosition.x, position.y - target->anchoredPosition.y});
            position.x += clamp.x;
            position.y += clamp.y;
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        Vec2 now = target->anchoredPosition;
        // Velocity follows the measured speed smoothly, a sixth of the way per frame at 60 Hz, so
        // one jerky frame hardly changes the throw after release.
        float blend = std::min(1.0f, dt * 10);
        for (int axis = 0; axis < 2; ++axis) {
            float measured = (Axis(now, axis) - Axis(previousPosition_, axis)) / dt;
            Axis(velocity, axis) += (measured - Axis(velocity, axis)) * blend;
        }
    }
    previousPosition_ = target->anchoredPosition;
    Vec2 normalized = normalizedPosition();
    // Comparing positions catches moves by drag, inertia or code alike. The stored value starts at
    // -1, -1, so the first Update with content in range also notifies.
    if (normalized.x != previousNormalized_.x || normalized.y != previousNormalized_.y) {
        previousNormalized_ = normalized;
        onValueChanged.Invoke(normalized);
    }
}

}  // namespace velmora
