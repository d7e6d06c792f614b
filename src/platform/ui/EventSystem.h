#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace velmora {

class Graphic;
class Node;

// One pointer's event. Positions are screen pixels (top-left origin).
struct PointerEvent {
    int pointerId = -1;  // a touch's finger id, or -1 for the left mouse button
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;  // since the last event of this pointer
};

// Handlers are components that also derive from these. The event goes to the first active and
// enabled handler at or above the node that the pointer hit, as the well-known engine does.
class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
    // While pressed: whether the pointer is still over this handler.
    virtual void OnPressInside(bool /*inside*/) {}
};
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    // At the press that may become a drag (a scroll view stops its inertia here).
    virtual void OnInitializePotentialDrag(const PointerEvent& /*event*/) {}
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};

// Turns this frame's touches and left mouse button into UI events: press, release, click, drag.
// Runs after input is read and before behaviours update, so a behaviour that asks
// IsPointerOverUI on the frame a press begins gets the answer for that press.
class EventSystem : public EngineModule {
  public:
    // Movement (screen pixels) after which a press becomes a drag.
    float dragThreshold = 10.0f;

    EventSystem();
    ~EventSystem() override;
    // The one installed in the running engine, if any.
    static EventSystem* Current();

    void BeforeUpdate(Engine& engine) override;
    // The topmost raycast target under a screen position: highest canvas layer first, then the
    // last in drawing order.
    Graphic* Raycast(Vec2 screen) const;
    // Answers for the pointer's position as this frame's event processing saw it; false for a
    // finger that is not down.
    bool IsPointerOverUI(int pointerId) const;

    struct Candidate {
        int layer;
        std::size_t index;
        Graphic* graphic;
    };

  private:
    struct Pointer {
        Vec2 pressPosition;
        Vec2 position;
        Ref<Component> press;
        Ref<Component> drag;
        bool dragging = false;
        bool eligibleForClick = true;
        bool inside = true;
    };
    void Press(int id, Vec2 position);
    void Move(int id, Vec2 position);
    void Release(int id, Vec2 position, bool canceled);
    PointerEvent EventFor(int id, const Pointer& pointer, Vec2 delta) const;

    struct OverUI {
        int pointerId;
        bool over;
    };

    std::map<int, Pointer> pointers_;
    // This frame's answers; a vector kept between frames, so that asking allocates nothing.
    mutable std::vector<OverUI> overUI_;
    std::uint64_t overUIFrame_ = 0;
    mutable std::vector<Candidate> candidates_;
    // The graphics a raycast looks at, in hierarchy order: those on nodes switched on and not
    // marked for destruction. Gathered again only when the scene's lists moved or something was
    // marked for destruction, since a press raycasts several times in a frame.
    mutable std::vector<Graphic*> graphics_;
    mutable std::uint64_t graphicsVersion_ = 0;
};

// Adds the EventSystem to the engine and installs it as the input's pointer-over-UI test.
void InstallUI(Engine& engine);

}  // namespace velmora
