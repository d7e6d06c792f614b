#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/Object.h"

namespace velmora {

class Engine;
class Node;

// What the frame loop asks before it walks the whole scene: whether anything waits to be
// destroyed, a version that moves whenever a node or a component is added or removed anywhere,
// and one that also moves when anything is switched on or off or reordered, so that the frame's
// lists of behaviours and drawables are gathered again only then.
class SceneChanges {
  public:
    static std::uint64_t HierarchyVersion() { return version_; }
    static void HierarchyChanged() { ++version_; }
    static std::uint64_t ListsVersion() { return version_ + switches_; }
    static void SwitchedOrMoved() { ++switches_; }
    static bool AnyDestroyPending() { return pendingDestroys_ > 0; }
    static void DestroyRequested() {
        ++pendingDestroys_;
        ++destroyRequests_;
    }
    // Moves whenever something is marked for destruction.
    static std::uint64_t DestroyRequests() { return destroyRequests_; }
    static void DestroyDone() { --pendingDestroys_; }

  private:
    // Starts above 0 so that a cache stamped 0 is always stale.
    static inline std::uint64_t version_ = 1;
    static inline std::uint64_t switches_ = 0;
    static inline std::size_t pendingDestroys_ = 0;
    static inline std::uint64_t destroyRequests_ = 0;
};

// Something attached to a node; the node owns it. Behaviours (with a lifecycle) and drawables
// derive from this.
class Component : public Object {
  public:
    // The frame loop looks at every component each frame: a tag is far cheaper than a cast.
    enum class Kind : std::uint8_t { Plain, Behaviour, Drawable, Graphic };

    ~Component() override;

    Node* node() const { return node_; }
    // The engine of the scene the node is in; throws when the component is not in one.
    Engine& engine() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // Takes effect at the end of the frame, like a node's Destroy.
    void Destroy();
    bool IsDestroyPending() const { return destroyPending_; }

    Kind kind() const { return kind_; }
    bool IsBehaviour() const { return kind_ == Kind::Behaviour; }
    bool IsDrawable() const { return kind_ == Kind::Drawable || kind_ == Kind::Graphic; }

  protected:
    explicit Component(Kind kind = Kind::Plain) : kind_(kind) {}
    virtual void OnEnabledChanged() {}
    // The nodes above this component, or the components on them, changed: lookups up the
    // hierarchy kept by this component are stale.
    virtual void OnAncestryChanged() {}

  private:
    friend class Node;
    Node* node_ = nullptr;
    Kind kind_;
    bool enabled_ = true;
    bool destroyPending_ = false;
};

}  // namespace velmora
