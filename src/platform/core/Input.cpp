/*
 * Turns platform events into the state a frame can ask about, along two paths. Mouse buttons and
 * keys become flags in Input that last until the next BeginFrame, while fingers go through
 * TouchTracker, which may spread a fast tap over several frames so that no phase is lost.
 * ApplyInputEvent picks the path, and can send the mouse down the finger one.
 */
#include "platform/core/Input.h"

#include <algorithm>

namespace velmora {
namespace {
bool ValidButton(int button) {
    return button >= 0 && button < 3;
}

InputEvent::Type AsFinger(InputEvent::Type type) {
    switch (type) {
        case InputEvent::Type::MousePress:
            return InputEvent::Type::Press;
        case InputEvent::Type::MouseRelease:
            return InputEvent::Type::Release;
        case InputEvent::Type::MouseMove:
            return InputEvent::Type::Move;
        default:
            return type;
    }
}
}  // namespace

// Held buttons and the mouse position are left alone, since they last beyond one frame.
void Input::BeginFrame() {
    std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
    std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
    backKeyDown_ = false;
    consoleKeyDown_ = false;
    touches_.clear();
}

bool Input::GetMouseButtonDown(int button) const {
    return ValidButton(button) && mouseDown_[button];
}
bool Input::GetMouseButtonUp(int button) const {
    return ValidButton(button) && mouseUp_[button];
}
bool Input::GetMouseButton(int button) const {
    return ValidButton(button) && mouseHeld_[button];
}

// A press and release within one frame leave both the down and up flags set, with the button no
// longer held.
void Input::SetMouseButton(int button, bool down) {
    if (!ValidButton(button)) {
        return;
    }
    if (down) {
        mouseDown_[button] = true;
    } else {
        mouseUp_[button] = true;
    }
    mouseHeld_[button] = down;
}

bool Input::IsPointerOverUI(int pointerId) const {
    // Without a check installed, no pointer counts as over the UI.
    return overUI_ && overUI_(pointerId);
}

void TouchTracker::Press(int finger, Vec2 position) {
    // The same finger lifted and landed again before its lift was reported (a quick double tap,
    // or a new finger given the number just freed): both touches are kept.
    bool earlierBeginsNow = false;
    for (Finger& f : fingers_) {
        if (f.touch.fingerId != finger) {
            continue;
        }
        if (!f.released) {
            // A repeated press of a finger that is still down only moves it, so one finger never
            // has two open touches.
            f.touch.position = position;
            return;
        }
        earlierBeginsNow = earlierBeginsNow || f.pressedThisFrame;
    }
    Finger pressed{Touch{finger, TouchPhase::Began, position}, true, false, false};
    // Press, release and press of finger 0 in one frame give Began in that frame, then Ended for
    // the first touch and Began for the second in the next. Without the wait, two Began for the
    // same finger would come together.
    pressed.waitsForEarlierTouch = earlierBeginsNow;
    fingers_.push_back(pressed);
}

void TouchTracker::Move(int finger, Vec2 position) {
    for (Finger& f : fingers_) {
        // A lifted touch not yet reported keeps its final place, even when a new touch has the
        // same number.
        if (f.touch.fingerId == finger && !f.released) {
            f.touch.position = position;
            f.movedThisFrame = true;
        }
    }
}

void TouchTracker::Release(int finger, Vec2 position, bool canceled) {
    for (Finger& f : fingers_) {
        if (f.touch.fingerId == finger && !f.released) {
            f.touch.position = position;
            f.released = true;
            // The phase is stored now, but Frame reports Began first if the press is also new.
            f.touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        }
    }
}

// Call it once per frame: it uses up the press and move marks, so a second call would turn a Began
// into Stationary or Ended.
std::vector<Touch> TouchTracker::Frame() {
    std::vector<Touch> touches;
    for (Finger& f : fingers_) {
        if (f.waitsForEarlierTouch) {
            continue;
        }
        Touch touch = f.touch;
        if (f.pressedThisFrame) {
            // A press and release inside one frame: the press now, the release next frame.
            touch.phase = TouchPhase::Began;
        } else if (!f.released) {
            touch.phase = f.movedThisFrame ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        touches.push_back(touch);
    }
    // A waiting finger was pressed this frame too, so it stays.
    std::erase_if(fingers_, [](const Finger& f) { return f.released && !f.pressedThisFrame; });
    for (Finger& f : fingers_) {
        if (f.waitsForEarlierTouch) {
            // Its press mark is kept, so the next call reports Began.
            f.waitsForEarlierTouch = false;
            continue;
        }
        f.pressedThisFrame = false;
        f.movedThisFrame = false;
    }
    return touches;
}

void ApplyInputEvent(const InputEvent& event, MouseEvents mouse, TouchTracker& touches,
                     Input& input) {
    // As a finger, the mouse uses its button number as finger number. Moving it with no button
    // down finds no open touch and changes nothing.
    const InputEvent::Type type =
        mouse == MouseEvents::AsFingers ? AsFinger(event.type) : event.type;
    switch (type) {
        case InputEvent::Type::Press:
            touches.Press(event.finger, event.position);
            break;
        case InputEvent::Type::Release:
            touches.Release(event.finger, event.position);
            break;
        case InputEvent::Type::Move:
            touches.Move(event.finger, event.position);
            break;
        case InputEvent::Type::Back:
            input.PressBackKey();
            break;
        case InputEvent::Type::ConsoleKey:
            input.PressConsoleKey();
            break;
        case InputEvent::Type::MousePress:
        case InputEvent::Type::MouseRelease:
            // For mouse events the finger field carries the button number; SetMouseButton ignores
            // one outside 0 to 2, but the position is still taken.
            input.SetMouseButton(event.finger, type == InputEvent::Type::MousePress);
            input.SetMousePosition(event.position);
            break;
        case InputEvent::Type::MouseMove:
            input.SetMousePosition(event.position);
            break;
    }
}

}  // namespace velmora
