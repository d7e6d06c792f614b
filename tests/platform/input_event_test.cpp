/*
 * Checks how ApplyInputEvent routes backend events into Input, above all the two ways of treating
 * a mouse: as a mouse, or as a finger. Each test feeds one frame of events at a time through
 * Backend and then reads the state a game would see in that frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Input.h"

namespace velmora::testing {
namespace {

// An aggregate, so `{mode, {}, {}}` fills the members in this order: the mouse mode first, then an
// empty tracker and input. The tracker and input live across frames, which lets a press in one
// frame be released in a later one.
struct Backend {
    MouseEvents mouse;
    TouchTracker touches;
    Input input;

    // One frame with these events, as a backend's PollInput runs it.
    void Frame(std::initializer_list<InputEvent> events) {
        input.BeginFrame();
        for (const InputEvent& event : events) {
            ApplyInputEvent(event, mouse, touches, input);
        }
        // Comes after all events are applied, so that the touches handed over include everything
        // that happened in this frame.
        input.SetTouches(touches.Frame());
    }
};

using Type = InputEvent::Type;

TEST(ApplyInputEventTest, AsMouseTheButtonsAndThePointerStayTheMouse) {
    Backend backend{MouseEvents::AsMouse, {}, {}};
    backend.Frame({{Type::MouseMove, {3, 4}, 0}});
    EXPECT_EQ(backend.input.mousePosition(), (Vec2{3, 4}));
    EXPECT_FALSE(backend.input.GetMouseButton(0));

    // Button 1 rather than 0, so that a mix-up of button numbers would show. A press also moves
    // the pointer to its own position.
    backend.Frame({{Type::MousePress, {10, 20}, 1}});
    EXPECT_TRUE(backend.input.GetMouseButtonDown(1));
    EXPECT_FALSE(backend.input.GetMouseButtonDown(0));
    EXPECT_EQ(backend.input.mousePosition(), (Vec2{10, 20}));
    EXPECT_EQ(backend.input.touchCount(), 0);

    backend.Frame({{Type::MouseRelease, {12, 22}, 1}});
    EXPECT_TRUE(backend.input.GetMouseButtonUp(1));
    EXPECT_FALSE(backend.input.GetMouseButton(1));
    EXPECT_EQ(backend.input.mousePosition(), (Vec2{12, 22}));
    EXPECT_EQ(backend.input.touchCount(), 0);
}

TEST(ApplyInputEventTest, AsFingersTheMouseIsATouchOfItsButtonsNumber) {
    Backend backend{MouseEvents::AsFingers, {}, {}};
    // One event a frame, each with the phase it should give. The release still counts as a touch
    // in its own frame, with the phase Ended, so touchCount is 1 all the way through.
    const struct {
        InputEvent event;
        TouchPhase phase;
    } frames[] = {
        {{Type::MousePress, {10, 20}, 0}, TouchPhase::Began},
        {{Type::MouseMove, {15, 25}, 0}, TouchPhase::Moved},
        {{Type::MouseRelease, {16, 26}, 0}, TouchPhase::Ended},
    };
    for (const auto& frame : frames) {
        backend.Frame({frame.event});
        ASSERT_EQ(backend.input.touchCount(), 1);
        const Touch& touch = backend.input.touches()[0];
        EXPECT_EQ(touch.phase, frame.phase);
        EXPECT_EQ(touch.fingerId, 0);
        EXPECT_EQ(touch.position, frame.event.position);
        EXPECT_FALSE(backend.input.GetMouseButtonDown(0));
        EXPECT_FALSE(backend.input.GetMouseButtonUp(0));
        // In this mode the mouse leaves no trace of itself: no button goes down or up, and the
        // pointer stays at its default position.
        EXPECT_EQ(backend.input.mousePosition(), (Vec2{}));
    }
}

TEST(ApplyInputEventTest, TouchesAndKeysGoTheSameWayEitherWay) {
    // The mouse mode must make no difference to real touches and keys, so the same events and
    // expectations run under both.
    for (MouseEvents mouse : {MouseEvents::AsMouse, MouseEvents::AsFingers}) {
        Backend backend{mouse, {}, {}};
        backend.Frame({{Type::Press, {1, 2}, 3}, {Type::Back, {}, 0}});
        ASSERT_EQ(backend.input.touchCount(), 1);
        EXPECT_EQ(backend.input.touches()[0].fingerId, 3);
        EXPECT_EQ(backend.input.touches()[0].phase, TouchPhase::Began);
        EXPECT_TRUE(backend.input.backKeyDown());
        EXPECT_FALSE(backend.input.consoleKeyDown());

        backend.Frame({{Type::Move, {5, 6}, 3}, {Type::ConsoleKey, {}, 0}});
        ASSERT_EQ(backend.input.touchCount(), 1);
        EXPECT_EQ(backend.input.touches()[0].phase, TouchPhase::Moved);
        EXPECT_EQ(backend.input.touches()[0].position, (Vec2{5, 6}));
        EXPECT_TRUE(backend.input.consoleKeyDown());
        // The back key was pressed in the frame before; it is reported for that one frame only.
        EXPECT_FALSE(backend.input.backKeyDown());

        backend.Frame({{Type::Release, {7, 8}, 3}});
        ASSERT_EQ(backend.input.touchCount(), 1);
        EXPECT_EQ(backend.input.touches()[0].phase, TouchPhase::Ended);
        // Lifting a finger must not look like releasing a mouse button, in either mode.
        EXPECT_FALSE(backend.input.GetMouseButtonUp(0));
    }
}

}  // namespace
}  // namespace velmora::testing
