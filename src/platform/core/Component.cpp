/*
 * Reports switches, destroy requests and destruction to SceneChanges, whose counters tell the
 * frame loop when to gather its lists again or collect garbage.
 */
#include "platform/core/Component.h"

#include "platform/core/Node.h"
#include "platform/core/Running.h"

namespace velmora {

Engine& Component::engine() const {
    return node_ ? node_->engine() : RunningOrThrow<Engine>(nullptr, "the component is on no node");
}

Component::~Component() {
    // Matches the single count that Destroy made; lowering it for an unmarked component would wrap
    // the unsigned counter at 0.
    if (destroyPending_) {
        SceneChanges::DestroyDone();
    }
    SceneChanges::HierarchyChanged();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    SceneChanges::SwitchedOrMoved();
    OnEnabledChanged();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && node_ && node_->activeInHierarchy();
}

void Component::Destroy() {
    if (!destroyPending_) {
        destroyPending_ = true;
        SceneChanges::DestroyRequested();
    }
}

}  // namespace velmora
