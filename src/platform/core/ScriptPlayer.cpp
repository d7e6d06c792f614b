/*
 * Plays a parsed script against the engine's clock, turning its steps into injected input events.
 * Each frame first lifts the taps of earlier frames and then plays the steps that have become due.
 */
#include "platform/core/ScriptPlayer.h"

namespace velmora {
namespace {

InputEvent::Type EventType(ScriptStep::Action action) {
    switch (action) {
        case ScriptStep::Action::Release:
            return InputEvent::Type::Release;
        case ScriptStep::Action::Move:
            return InputEvent::Type::Move;
        case ScriptStep::Action::Back:
            return InputEvent::Type::Back;
        case ScriptStep::Action::Console:
            return InputEvent::Type::ConsoleKey;
        case ScriptStep::Action::Press:
        case ScriptStep::Action::Tap:
            break;
    }
    return InputEvent::Type::Press;
}

}  // namespace

// The design point (360, 640) becomes the world's origin, and the top left corner (0, 0) becomes
// (-360, 640).
Vec2 DesignToScreen(Vec2 design, const Camera& camera) {
    // The design area is the world's, centred on the origin with y upwards.
    Vec3 screen = camera.WorldToScreen(
        {design.x - Camera::kDesignWidth * 0.5f, Camera::kDesignHeight * 0.5f - design.y, 0});
    return {screen.x, screen.y};
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

void ScriptPlayer::BeforeInput(Engine& engine) {
    taps_.LiftEarlierTaps(engine.platform());
    // Steps are sorted by time, so the first one not yet reached ends the loop. After a long frame
    // several steps play at once, in order.
    while (next_ < steps_.size() && engine.clock().Reached(steps_[next_].time)) {
        Play(steps_[next_++], engine);
    }
}

void ScriptPlayer::Play(const ScriptStep& step, Engine& engine) {
    Vec2 position = step.screenPixels ? step.point : DesignToScreen(step.point, engine.camera());
    // A tap needs a later release, which taps_ keeps track of; the other actions are single
    // events.
    if (step.action == ScriptStep::Action::Tap) {
        taps_.Tap(engine.platform(), position, step.finger);
        return;
    }
    engine.platform().InjectEvent({EventType(step.action), position, step.finger});
}

}  // namespace velmora
