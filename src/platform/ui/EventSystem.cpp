/*
 * Turns touches and the left mouse button into calls on handler components. BeforeUpdate first
 * records which pointers are over UI, then runs Press, Move and Release, which share one Pointer
 * record per id from press to release. Raycast picks the graphic under a position, and FindHandler
 * climbs from its node to the component that receives the event. The targets chosen at the press
 * are kept, so later moves and the release go to them even when the pointer is over something
 * else.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "platform/core/Node.h"
#include "platform/ui/Graphic.h"

namespace velmora {
namespace {

EventSystem* g_eventSystem = nullptr;

// Returns the Component rather than the T, because the handler interfaces do not derive from
// Component and a Ref<Component> has to hold the result. A disabled handler is passed over and the
// climb continues.
template <class T>
Component* FindHandler(const Node* node) {
    for (; node; node = node->parent()) {
        for (const auto& component : node->components()) {
            if (dynamic_cast<T*>(component.get()) && component->IsActiveAndEnabled() &&
                !component->IsDestroyPending()) {
                return component.get();
            }
        }
    }
    return nullptr;
}

template <class T>
T* As(const Ref<Component>& ref) {
    return dynamic_cast<T*>(ref.get());
}

using Candidate = EventSystem::Candidate;

// Lists a node's own graphics before its children's, so a later entry counts as drawn on top.
// Returning early leaves out the whole subtree of an inactive or dying node.
void CollectGraphics(const Node& node, std::vector<Graphic*>& out) {
    if (!node.activeSelf() || node.IsDestroyPending()) {
        return;
    }
    for (const auto& component : node.components()) {
        if (component->kind() == Component::Kind::Graphic && component->enabled()) {
            out.push_back(static_cast<Graphic*>(component.get()));
        }
    }
    for (const auto& child : node.children()) {
        CollectGraphics(*child, out);
    }
}

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

EventSystem* EventSystem::Current() {
    return g_eventSystem;
}

EventSystem::EventSystem() {
    g_eventSystem = this;
}

EventSystem::~EventSystem() {
    if (g_eventSystem == this) {
        g_eventSystem = nullptr;
    }
}

Graphic* EventSystem::Raycast(Vec2 screen) const {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        return nullptr;
    }
    const std::uint64_t version = SceneChanges::ListsVersion() + SceneChanges::DestroyRequests();
    if (graphicsVersion_ != version) {
        graphicsVersion_ = version;
        graphics_.clear();
        CollectGraphics(engine->root(), graphics_);
    }
    // Layers are read each time: a canvas may change its layer without the scene changing.
    std::vector<Candidate>& candidates = candidates_;
    candidates.clear();
    for (Graphic* graphic : graphics_) {
        // The index is the position in hierarchy order and breaks ties between equal layers, which
        // std::sort would otherwise leave in no fixed order. Layers 1, 0, 1 sort to indices 1, 0,
        // 2, and the backward walk tests 2, 0, 1.
        candidates.push_back({graphic->Layer(), candidates.size(), graphic});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.layer, a.index) < std::tie(b.layer, b.index);
    });
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (it->graphic->HitTest(screen)) {
            return it->graphic;
        }
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        return false;
    }
    if (overUIFrame_ == engine->clock().frameCount()) {
        auto found = std::find_if(overUI_.begin(), overUI_.end(), [pointerId](const OverUI& over) {
            return over.pointerId == pointerId;
        });
        if (found != overUI_.end()) {
            return found->over;
        }
    }
    if (pointerId < 0) {
        bool over = Raycast(engine->input().mousePosition()) != nullptr;
        // Stored only if the list belongs to this frame; otherwise the answer would be filed under
        // an older frame's number.
        if (overUIFrame_ == engine->clock().frameCount()) {
            overUI_.push_back({pointerId, over});
        }
        return over;
    }
    for (const Touch& touch : engine->input().touches()) {
        if (touch.fingerId == pointerId) {
            return Raycast(touch.position) != nullptr;
        }
    }
    return false;
}

void EventSystem::BeforeUpdate(Engine& engine) {
    const Input& input = engine.input();
    // The answers are gathered before any handler runs, because a handler may close or move the UI
    // that was pressed and later questions must still see the press as over UI.
    overUI_.clear();
    overUIFrame_ = engine.clock().frameCount();
    for (const Touch& touch : input.touches()) {
        overUI_.push_back({touch.fingerId, Raycast(touch.position) != nullptr});
    }
    // The mouse is looked at here only when its button does something this frame; otherwise
    // IsPointerOverUI asks when someone wants to know, which saves a raycast in most frames.
    if (input.GetMouseButtonDown(0) || input.GetMouseButton(0) || input.GetMouseButtonUp(0)) {
        overUI_.push_back({-1, Raycast(input.mousePosition()) != nullptr});
    }

    for (const Touch& touch : input.touches()) {
        switch (touch.phase) {
            case TouchPhase::Began:
                Press(touch.fingerId, touch.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Move(touch.fingerId, touch.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                Release(touch.fingerId, touch.position, touch.phase == TouchPhase::Canceled);
                break;
        }
    }
    Vec2 mouse = input.mousePosition();
    if (input.GetMouseButtonDown(0)) {
        Press(-1, mouse);
    }
    // Runs after Press and before Release, so a button that goes down and up within one frame
    // still passes through all three in order.
    if (pointers_.count(-1) && (input.GetMouseButton(0) || input.GetMouseButtonUp(0))) {
        Move(-1, mouse);
    }
    if (input.GetMouseButtonUp(0)) {
        Release(-1, mouse, false);
    }
}

PointerEvent EventSystem::EventFor(int id, const Pointer& pointer, Vec2 delta) const {
    return PointerEvent{id, pointer.position, pointer.pressPosition, delta};
}

void EventSystem::Press(int id, Vec2 position) {
    // Passing canceled as true keeps the abandoned press from counting as a click.
    if (pointers_.count(id)) {
        // A press while the same pointer is still down: end the old one first.
        Release(id, pointers_[id].position, true);
    }
    Graphic* hit = Raycast(position);
    const Node* node = hit ? hit->node() : nullptr;
    Pointer pointer;
    pointer.pressPosition = position;
    pointer.position = position;
    // A down handler takes precedence over a click handler, even one nearer to the hit node.
    // Release clicks only when the click handler it finds is this same component, so a down
    // handler that takes the press from a separate click handler also keeps it from being clicked.
    Component* down = FindHandler<PointerDownHandler>(node);
    pointer.press = down ? down : FindHandler<PointerClickHandler>(node);
    pointer.drag = FindHandler<DragHandler>(node);
    pointers_[id] = pointer;
    PointerEvent event = EventFor(id, pointer, {0, 0});
    if (auto* drag = As<DragHandler>(pointer.drag)) {
        drag->OnInitializePotentialDrag(event);
    }
    if (auto* handler = dynamic_cast<PointerDownHandler*>(down)) {
        handler->OnPointerDown(event);
    }
}

void EventSystem::Move(int id, Vec2 position) {
    auto found = pointers_.find(id);
    if (found == pointers_.end()) {
        return;
    }
    Pointer& pointer = found->second;
    Vec2 delta{position.x - pointer.position.x, position.y - pointer.position.y};
    pointer.position = position;
    // Measured from the press position, so slow movement adds up over frames. With the default
    // threshold, a press at (100, 100) moved to (106, 108) is exactly 10 away and stays a press;
    // (107, 108) begins the drag.
    if (!pointer.dragging && pointer.drag &&
        Distance(position, pointer.pressPosition) > dragThreshold) {
        pointer.dragging = true;
        if (auto* drag = As<DragHandler>(pointer.drag)) {
            drag->OnBeginDrag(EventFor(id, pointer, delta));
        }
        // A drag takes the pointer from whatever it pressed: no click follows.
        if (pointer.press && pointer.press.get() != pointer.drag.get()) {
            // The press is cleared before the call, with this copy keeping the target, so that
            // Release does not send a second OnPointerUp.
            Ref<Component> pressed = pointer.press;
            pointer.press = nullptr;
            pointer.eligibleForClick = false;
            if (auto* up = As<PointerUpHandler>(pressed)) {
                up->OnPointerUp(EventFor(id, pointer, delta));
            }
        }
    }
    // The move that begins a drag also sends its first OnDrag, while a pointer held still sends
    // none.
    if (pointer.dragging && (delta.x != 0 || delta.y != 0)) {
        if (auto* drag = As<DragHandler>(pointer.drag)) {
            drag->OnDrag(EventFor(id, pointer, delta));
        }
    }
    if (auto* down = As<PointerDownHandler>(pointer.press)) {
        Graphic* hit = Raycast(position);
        const Node* node = hit ? hit->node() : nullptr;
        Component* under = FindHandler<PointerDownHandler>(node);
        // Pointer::inside starts as true, so the first report is false, when the pointer leaves;
        // after that only changes are reported.
        bool inside = under == pointer.press.get();
        if (inside != pointer.inside) {
            pointer.inside = inside;
            down->OnPressInside(inside);
        }
    }
}

void EventSystem::Release(int id, Vec2 position, bool canceled) {
    if (!pointers_.count(id)) {
        return;
    }
    // Brings the drag and the inside state up to the final position first; this last step can
    // itself begin a drag and so rule out the click.
    Move(id, position);
    auto found = pointers_.find(id);
    if (found == pointers_.end()) {
        return;
    }
    // Copied and erased before the handlers below are called, so during those calls this id no
    // longer counts as pressed. The order is up, click, end of drag.
    Pointer pointer = found->second;
    pointers_.erase(found);
    PointerEvent event = EventFor(id, pointer, {0, 0});
    if (auto* up = As<PointerUpHandler>(pointer.press)) {
        up->OnPointerUp(event);
    }
    if (!canceled && pointer.eligibleForClick && pointer.press) {
        Graphic* hit = Raycast(position);
        Component* click = FindHandler<PointerClickHandler>(hit ? hit->node() : nullptr);
        // Pressing one button and releasing over another clicks neither.
        if (click && click == pointer.press.get()) {
            if (auto* handler = As<PointerClickHandler>(pointer.press)) {
                handler->OnPointerClick(event);
            }
        }
    }
    // Not tied to canceled: a drag that has begun is also ended when its touch is canceled.
    if (pointer.dragging) {
        if (auto* drag = As<DragHandler>(pointer.drag)) {
            drag->OnEndDrag(event);
        }
    }
}

void InstallUI(Engine& engine) {
    if (engine.GetModule<EventSystem>()) {
        return;
    }
    auto module = std::make_unique<EventSystem>();
    // Taken before the move empties the unique_ptr. The input's test captures this raw pointer, so
    // the module has to outlive the test's use.
    EventSystem* system = module.get();
    engine.AddModule(std::move(module));
    engine.input().SetPointerOverUITest(
        [system](int pointerId) { return system->IsPointerOverUI(pointerId); });
}

}  // namespace velmora
