#pragma once

#include <functional>
#include <vector>

#include "platform/core/Math.h"

namespace velmora {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;  // screen pixels, origin top-left
};

// What a script or a test feeds in; a backend turns it into this frame's input state.
struct InputEvent {
    enum class Type { Press, Release, Back, MousePress, MouseRelease, Move, MouseMove, ConsoleKey };
    Type type = Type::Press;
    Vec2 position;   // screen pixels
    int finger = 0;  // touch finger id, or mouse button (0 left, 1 right)
};

// The input of the current frame, filled by the backend before the behaviours run.
class Input {
  public:
    void BeginFrame();

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool GetMouseButton(int button) const;
    Vec2 mousePosition() const { return mousePosition_; }
    bool backKeyDown() const { return backKeyDown_; }
    // The desktop's shortcut for the debug console (a mouse cannot hold three fingers).
    bool consoleKeyDown() const { return consoleKeyDown_; }

    // True when the pointer (a touch's finger id, or -1 for the mouse) is over a UI element that
    // takes pointer input. The UI layer installs the test.
    bool IsPointerOverUI(int pointerId) const;
    void SetPointerOverUITest(std::function<bool(int pointerId)> test) {
        overUI_ = std::move(test);
    }

    // Backend side.
    void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    void SetMouseButton(int button, bool down);
    void SetMousePosition(Vec2 position) { mousePosition_ = position; }
    void PressBackKey() { backKeyDown_ = true; }
    void PressConsoleKey() { consoleKeyDown_ = true; }

  private:
    std::vector<Touch> touches_;
    bool mouseHeld_[3] = {false, false, false};
    bool mouseDown_[3] = {false, false, false};
    bool mouseUp_[3] = {false, false, false};
    Vec2 mousePosition_;
    bool backKeyDown_ = false;
    bool consoleKeyDown_ = false;
    std::function<bool(int)> overUI_;
};

// Keeps touch phases across frames for a backend that only sees press, move and release events.
class TouchTracker {
  public:
    void Press(int finger, Vec2 position);
    void Move(int finger, Vec2 position);
    void Release(int finger, Vec2 position, bool canceled = false);
    // This frame's touches; released fingers are reported once as ended and then forgotten.
    std::vector<Touch> Frame();

  private:
    struct Finger {
        Touch touch;
        bool pressedThisFrame = false;
        bool movedThisFrame = false;
        bool released = false;
        // A new touch of a finger whose last one has not been reported ended yet: it begins in
        // the frame that reports that end, after it, so the two never overlap.
        bool waitsForEarlierTouch = false;
    };
    std::vector<Finger> fingers_;
};

// How a backend gives the game the mouse events of a script or a test: as the mouse (a desktop),
// or as fingers (a browser, where every pointer is a finger).
enum class MouseEvents { AsMouse, AsFingers };

// Plays one event into a backend's touches and this frame's input.
void ApplyInputEvent(const InputEvent& event, MouseEvents mouse, TouchTracker& touches,
                     Input& input);

}  // namespace velmora
