#pragma once

#include "platform/core/Object.h"

namespace velmora {

class Node;

// Something attached to a node; the node owns it. Behaviours (with a lifecycle) and drawables
// derive from this.
class Component : public Object {
  public:
    ~Component() override;

    Node* node() const { return node_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // Takes effect at the end of the frame, like a node's Destroy.
    void Destroy();
    bool IsDestroyPending() const { return destroyPending_; }

  protected:
    Component() = default;
    virtual void OnEnabledChanged() {}

  private:
    friend class Node;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool destroyPending_ = false;
};

}  // namespace velmora
