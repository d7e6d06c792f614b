/*
 * Reads the input once a frame and passes presses and releases outside the interface to onTouch.
 * Touches come first and the mouse is read only when there are none, so the two never report in
 * the same frame.
 */
#include "play/TouchManager.h"

#include "platform/core/Engine.h"

namespace velmora {
namespace {

constexpr int kMousePointer = -1;

// Other phases, such as a moving finger, are dropped.
bool IsReported(TouchPhase phase) {
    return phase == TouchPhase::Began || phase == TouchPhase::Ended ||
           phase == TouchPhase::Canceled;
}

}  // namespace

void TouchManager::Update() {
    if (!isEnable) {
        return;
    }
    const Input& input = engine().input();
    if (input.touchCount() > 0) {
        ReadTouches(input);
    } else {
        ReadMouse(input);
    }
}

void TouchManager::ReadTouches(const Input& input) {
    // A touch over the interface also hides the touches after it in this frame.
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& touch = input.touches()[static_cast<std::size_t>(i)];
        if (input.IsPointerOverUI(touch.fingerId)) {
            return;
        }
        if (IsReported(touch.phase)) {
            onTouch.Invoke({touch.position.x, touch.position.y, 0}, touch.phase, touch.fingerId);
        }
    }
}

void TouchManager::ReadMouse(const Input& input) {
    struct Choice {
        bool holds;
        TouchPhase phase;
        int finger;
    };
    // The order matters, as only the first choice that holds is reported: left and right pressed
    // in one frame give just the left, as finger 0.
    const Choice choices[] = {
        {input.GetMouseButtonDown(0), TouchPhase::Began, 0},
        {input.GetMouseButtonUp(0), TouchPhase::Ended, 0},
        {input.GetMouseButtonDown(1), TouchPhase::Began, 1},
        {input.GetMouseButtonUp(1), TouchPhase::Ended, 1},
    };
    for (const Choice& choice : choices) {
        if (!choice.holds) {
            continue;
        }
        if (input.IsPointerOverUI(kMousePointer)) {
            // Ends the whole method, because all four choices share one cursor and the rest would
            // be over the interface too.
            return;
        }
        Vec2 position = input.mousePosition();
        onTouch.Invoke({position.x, position.y, 0}, choice.phase, choice.finger);
        return;
    }
}

}  // namespace velmora
