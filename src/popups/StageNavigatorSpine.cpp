/*
 * Runs the character's animation as one coroutine begun in Start, in which timed waits separate
 * the pose changes, the fade and the node's removal.
 */
#include "popups/StageNavigatorSpine.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/UI.h"

namespace velmora {
namespace {

// Indexes into poses, so that list must be filled in this order.
enum Pose : std::size_t { InTheAir = 0, Landing = 1, Standing = 2, Cheering = 3 };

}  // namespace

void StageNavigatorSpine::Start() {
    StartSequence(Play());
}

void StageNavigatorSpine::ShowPose(std::size_t index) {
    if (image && index < poses.size()) {
        image->sprite = poses[index];
    }
}

Sequence StageNavigatorSpine::Play() {
    ShowPose(InTheAir);
    if (auto* rect = node()->GetComponent<RectTransform>()) {
        // The node must already stand at its landing place when Start runs, as that position is
        // read before the lift.
        const Vec2 landing = rect->anchoredPosition;
        rect->anchoredPosition.y += kDropHeight;
        DOAnchorPos(rect, landing, kDropSeconds).SetEase(Ease::InQuad);
    }
    co_await Seconds(kDropSeconds);
    ShowPose(Landing);
    co_await Seconds(0.1);
    ShowPose(Standing);
    co_await Seconds(0.3);
    ShowPose(Cheering);
    // 0.4 is the sum of the two pauses above: 1.5 - 0.35 - 0.4 leaves 0.75 seconds of cheering.
    co_await Seconds(kShownSeconds - kDropSeconds - 0.4);
    float alpha = 1;
    while (alpha > 0) {
        alpha = std::clamp(alpha - static_cast<float>(Engine::Current().clock().deltaTime()), 0.0f,
                           1.0f);
        if (image) {
            image->color.a = alpha;
        }
        co_await NextFrame();
    }
    if (image) {
        image->color.a = 0;
    }
    co_await Seconds(kGoneSeconds);
    node()->Destroy();
}

}  // namespace velmora
