#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FirstOfType.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace velmora {

class Behaviour;
class Engine;

// A scene object. It owns its children and components; sibling order is drawing order. When it is
// freed, its children go first, then its behaviours' OnDestroy runs, then its components go.
class Node : public Object {
  public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Node* parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    Node* Child(std::size_t index) const { return children_.at(index).get(); }
    // Finds a descendant by a path of child names separated by '/'.
    Node* Find(std::string_view path) const;

    // Takes ownership of child and appends it; waking its behaviours when this node is live.
    Node* AddChild(std::unique_ptr<Node> child);
    Node* CreateChild(std::string name);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    bool activeSelf() const { return activeSelf_; }
    // Asked for every behaviour several times a frame: the answer is kept until some node is
    // switched on or off or the hierarchy changes.
    bool activeInHierarchy() const {
        return activeVersion_ == ActivityVersion() ? activeInHierarchy_ : WorkOutActive();
    }
    void SetActive(bool active);

    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    // World position and scale: no rotation is ever used, so a scale and an offset describe it.
    Vec3 WorldPosition() const;
    Vec3 WorldScale() const;
    void SetWorldPosition(Vec3 world);
    // Both at once, in one walk up, for what draws every frame.
    struct WorldTransform {
        Vec3 position;
        Vec3 scale;
        // What lies below a node placed in that node's parent: one level of the walk up.
        void Above(const Node& parent) {
            // Most nodes are not scaled, and a product by 1 is exact: skipping it shortens the
            // chain of dependent arithmetic each level adds, and gives the same bits.
            if (parent.localScale == Vec3{1, 1, 1}) {
                position += parent.localPosition;
                return;
            }
            position = Vec3::Scale(position, parent.localScale) + parent.localPosition;
            scale = Vec3::Scale(scale, parent.localScale);
        }
    };
    WorldTransform World() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        return FirstOfType<T>(components_);
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren() const {
        std::vector<T*> found;
        CollectComponents(found);
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

    // Removed and freed at the end of the frame; until then it still exists.
    void Destroy();
    bool IsDestroyPending() const { return destroyPending_; }

    // A node is live once it hangs under the engine's scene root.
    bool IsLive() const;
    void MarkAsSceneRoot(Engine& engine) {
        sceneRoot_ = true;
        engine_ = &engine;
    }
    // The engine whose scene this node hangs in, so that what a node holds reaches its clock,
    // tweens and resources through the scene it is part of. engine() throws when the node is not
    // live; FindEngine() gives null instead.
    Engine& engine() const;
    Engine* FindEngine() const;

    // Engine internals: end-of-frame removal of destroyed nodes and components.
    void CollectGarbage();

  private:
    bool WorkOutActive() const;
    void AttachComponent(std::unique_ptr<Component> component);
    void WakeTree();
    void NotifyActiveChanged(bool wasActive);
    // Tells every component at and under this node that what lies above it changed.
    void NotifyAncestryChanged();
    template <class T>
    void CollectComponents(std::vector<T*>& found) const {
        for (const auto& component : components_) {
            if (auto* typed = dynamic_cast<T*>(component.get())) {
                found.push_back(typed);
            }
        }
        for (const auto& child : children_) {
            child->CollectComponents(found);
        }
    }

    // Moves with every SetActive, and with the hierarchy (a node gets a new parent only when it is
    // added).
    static std::uint64_t ActivityVersion() {
        return activityChanges_ + SceneChanges::HierarchyVersion();
    }
    static inline std::uint64_t activityChanges_ = 0;

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool sceneRoot_ = false;
    Engine* engine_ = nullptr;
    mutable bool activeInHierarchy_ = true;
    mutable std::uint64_t activeVersion_ = 0;
};

}  // namespace velmora
