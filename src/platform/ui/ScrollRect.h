#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIEvent.h"

namespace velmora {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

// A scroll view: drag moves `content` inside `viewport` (this node's rectangle when not set) on the
// allowed axes, with clamping or an elastic edge and a little inertia after release. A drag takes
// the pointer from a button under it, so that button does not click. normalizedPosition is 0..1
// per axis: x 0 at the left, y 0 at the bottom, 1 at the top.
class ScrollRect : public Behaviour, public DragHandler {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity left after one second
    Vec2 velocity;                    // content units per second
    UIEvent<Vec2> onValueChanged;     // normalizedPosition, after a change

    Vec2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vec2 value);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    void StopMovement() { velocity = {0, 0}; }
    bool dragging() const { return dragging_; }

    void Update() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

  private:
    struct Bounds {
        Vec2 min;
        Vec2 max;
        Vec2 size() const { return {max.x - min.x, max.y - min.y}; }
    };
    // View and content bounds in the content's parent space; a content smaller than the view
    // counts as the view's size, placed by its pivot.
    bool ComputeBounds(Bounds& view, Bounds& contentBounds) const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 position);
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float value, int axis);
    Vec2 PointerInContentParent(Vec2 screen) const;
    RectTransform* ViewRect() const;

    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 previousPosition_;
    Vec2 previousNormalized_{-1, -1};
};

}  // namespace velmora
