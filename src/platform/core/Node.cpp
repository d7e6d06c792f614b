#include "platform/core/Node.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Running.h"
#include "platform/core/Tween.h"

namespace velmora {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Children first, then components (behaviours stop their sequences as they go); tweens that
    // still drive this node or its components must not outlive them.
    children_.clear();
    // No component of this node is freed until the loop is over, so an OnDestroy may still reach
    // its neighbours. A behaviour that never awoke gets no OnDestroy.
    for (auto& component : components_) {
        if (auto* behaviour = AsBehaviour(component.get())) {
            if (behaviour->awoken()) {
                behaviour->OnDestroy();
            }
        }
        TweenService::KillTargetIfRunning(component.get());
    }
    components_.clear();
    TweenService::KillTargetIfRunning(this);
    // Pairs with the DestroyRequested in Destroy. A node that goes only because its parent does
    // made no request and reports none done.
    if (destroyPending_) {
        SceneChanges::DestroyDone();
    }
    SceneChanges::HierarchyChanged();
}

// Takes one name per step, and the first child wins among equal names. An empty path gives this
// node, and a trailing slash changes nothing: "a/" finds the same node as "a". Inactive nodes are
// found too.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Node*>(current);
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    SceneChanges::HierarchyChanged();
    raw->NotifyAncestryChanged();
    if (raw->IsLive()) {
        raw->WakeTree();
    }
    return raw;
}

Node* Node::CreateChild(std::string name) {
    return AddChild(std::make_unique<Node>(std::move(name)));
}

int Node::GetSiblingIndex() const {
    if (!parent_) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) {
        return;
    }
    auto& siblings = parent_->children_;
    int from = GetSiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) {
        return;
    }
    auto moving = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(moving));
    SceneChanges::SwitchedOrMoved();
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

bool Node::WorkOutActive() const {
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy());
    activeVersion_ = ActivityVersion();
    return activeInHierarchy_;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    ++activityChanges_;
    SceneChanges::SwitchedOrMoved();
    if (IsLive()) {
        NotifyActiveChanged(wasActive);
    }
}

void Node::NotifyActiveChanged(bool wasActive) {
    bool nowActive = activeInHierarchy();
    if (wasActive == nowActive) {
        return;
    }
    if (nowActive) {
        WakeTree();
    }
    // Snapshots: an OnEnable or OnDisable may add components or children, which moves the lists;
    // what it adds gets its own notice when it is added. Destruction is deferred, so every pointer
    // stays valid through the loop. The snapshots go on lists kept between calls and used as
    // stacks, because a notice may switch other nodes, so that switching allocates nothing.
    static std::vector<Behaviour*> behaviours;
    static std::vector<Node*> children;
    const std::size_t firstBehaviour = behaviours.size();
    for (const auto& component : components_) {
        if (auto* behaviour = AsBehaviour(component.get())) {
            behaviours.push_back(behaviour);
        }
    }
    const std::size_t lastBehaviour = behaviours.size();
    for (std::size_t i = firstBehaviour; i < lastBehaviour; ++i) {
        behaviours[i]->RunEnableChange(nowActive);
    }
    behaviours.resize(firstBehaviour);
    const std::size_t firstChild = children.size();
    for (const auto& child : children_) {
        children.push_back(child.get());
    }
    const std::size_t lastChild = children.size();
    for (std::size_t i = firstChild; i < lastChild; ++i) {
        if (children[i]->activeSelf_) {
            children[i]->NotifyActiveChanged(wasActive);
        }
    }
    children.resize(firstChild);
}

Vec3 Node::WorldScale() const {
    Vec3 scale = localScale;
    for (const Node* node = parent_; node; node = node->parent_) {
        scale = Vec3::Scale(scale, node->localScale);
    }
    return scale;
}

Vec3 Node::WorldPosition() const {
    // One walk up: each parent scales what lies below it and adds its own offset.
    Vec3 position = localPosition;
    // For example, local x 2 under a parent with scale 3 and offset 1 gives 7; a grandparent with
    // scale 2 and offset 10 makes that 24.
    for (const Node* node = parent_; node; node = node->parent_) {
        position = Vec3::Scale(position, node->localScale) + node->localPosition;
    }
    return position;
}

Node::WorldTransform Node::World() const {
    // Worked out in a local, so that each level's sums stay in registers instead of going
    // through memory and back.
    WorldTransform world{localPosition, localScale};
    for (const Node* node = parent_; node; node = node->parent_) {
        world.Above(*node);
    }
    return world;
}

void Node::SetWorldPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    Vec3 origin = parent_->WorldPosition();
    Vec3 scale = parent_->WorldScale();
    // Undoes WorldPosition: with the parent at 10 and scale 2, world 16 becomes local 3. On an
    // axis scaled to zero every local value lands on the parent's origin, so 0 is stored instead
    // of dividing.
    auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    Vec3 offset = world - origin;
    localPosition = {divide(offset.x, scale.x), divide(offset.y, scale.y),
                     divide(offset.z, scale.z)};
}

void Node::Destroy() {
    // Repeated calls count as one request, matching the single DestroyDone when the node is freed.
    if (!destroyPending_) {
        destroyPending_ = true;
        SceneChanges::DestroyRequested();
    }
}

Engine* Node::FindEngine() const {
    for (const Node* node = this; node; node = node->parent_) {
        if (node->sceneRoot_) {
            return node->engine_;
        }
    }
    return nullptr;
}

Engine& Node::engine() const {
    return RunningOrThrow(FindEngine(), "the node is not in a running scene");
}

bool Node::IsLive() const {
    return FindEngine() != nullptr;
}

void Node::AttachComponent(std::unique_ptr<Component> component) {
    component->node_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    SceneChanges::HierarchyChanged();
    NotifyAncestryChanged();
    if (auto* behaviour = AsBehaviour(raw); behaviour && IsLive() && activeInHierarchy()) {
        behaviour->RunAwake();
        behaviour->RunEnableChange(true);
    }
}

void Node::NotifyAncestryChanged() {
    for (const auto& component : components_) {
        component->OnAncestryChanged();
    }
    for (const auto& child : children_) {
        child->NotifyAncestryChanged();
    }
}

void Node::WakeTree() {
    if (!activeInHierarchy()) {
        return;
    }
    // Awake everything first so that OnEnable and Start may rely on every Awake having run.
    // By index: an Awake may add components to this very node. The woken go on a list kept
    // between calls and used as a stack, since an Awake or OnEnable may wake other trees.
    static std::vector<Behaviour*> woken;
    const std::size_t first = woken.size();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (auto* behaviour = AsBehaviour(components_[i].get());
            behaviour && !behaviour->awoken()) {
            behaviour->RunAwake();
            woken.push_back(behaviour);
        }
    }
    const std::size_t last = woken.size();
    for (std::size_t i = first; i < last; ++i) {
        woken[i]->RunEnableChange(true);
    }
    woken.resize(first);
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i]->activeSelf_) {
            children_[i]->WakeTree();
        }
    }
}

void Node::CollectGarbage() {
    bool removedComponent = false;
    for (std::size_t i = 0; i < components_.size();) {
        if (components_[i]->IsDestroyPending()) {
            removedComponent = true;
            std::unique_ptr<Component> doomed = std::move(components_[i]);
            components_.erase(components_.begin() + static_cast<long>(i));
            if (auto* behaviour = AsBehaviour(doomed.get()); behaviour && behaviour->awoken()) {
                behaviour->OnDestroy();
            }
            TweenService::KillTargetIfRunning(doomed.get());
        } else {
            ++i;
        }
    }
    if (removedComponent) {
        NotifyAncestryChanged();
    }
    for (std::size_t i = 0; i < children_.size();) {
        if (children_[i]->destroyPending_) {
            std::unique_ptr<Node> doomed = std::move(children_[i]);
            children_.erase(children_.begin() + static_cast<long>(i));
        } else {
            children_[i]->CollectGarbage();
            ++i;
        }
    }
}

}  // namespace velmora
