#include "platform/core/Component.h"

#include "platform/core/Node.h"

namespace velmora {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    OnEnabledChanged();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && node_ && node_->activeInHierarchy();
}

void Component::Destroy() {
    destroyPending_ = true;
}

}  // namespace velmora
