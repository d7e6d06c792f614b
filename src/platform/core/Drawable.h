#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Sprite.h"

namespace velmora {

class Camera;
class RenderBackend;

// Numbers the engine's drawing of a frame, and is 0 outside it. While the drawables draw nothing
// moves, so what one works out about a node above it (its UI placement) holds for the others.
class DrawPass {
  public:
    static std::uint64_t Current() { return current_; }
    static void Begin() { current_ = ++last_; }
    static void End() { current_ = 0; }

  private:
    static inline std::uint64_t current_ = 0;
    static inline std::uint64_t last_ = 0;
};

struct DrawContext {
    RenderBackend& renderer;
    const Camera& camera;
};

// One alpha for a node and everything under it.
class GroupOpacity : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// The group opacities at and above one node. They are looked up again only after its owner was
// told that the nodes above it changed; their values are read when asked.
class GroupChain {
  public:
    void Refresh(const Node* node) {
        if (node != node_) {
            Find(node);
        }
    }
    void Invalidate() { node_ = nullptr; }
    float Alpha() const;
    bool BlocksRaycasts() const;
    bool Interactable() const;

  private:
    void Find(const Node* node);

    const Node* node_ = nullptr;
    std::vector<const GroupOpacity*> groups_;
};

// The nodes above one node, nearest first, found again only after its owner was told that the
// nodes above it changed. A walk up the parents waits for each parent before it can read the
// next; from the kept list every level is read at once.
class AncestorChain {
  public:
    void Refresh(const Node* node) {
        if (node != node_) {
            Find(node);
        }
    }
    void Invalidate() { node_ = nullptr; }
    // The node's world position and scale (Node::World), after a Refresh.
    Node::WorldTransform World() const;

  private:
    void Find(const Node* node);

    // Deep enough for every drawable in the game; a deeper one walks up instead.
    static constexpr std::size_t kKept = 16;
    const Node* node_ = nullptr;
    std::array<const Node*, kKept> above_{};
    std::size_t count_ = 0;
    bool tooDeep_ = false;
};

// Anything that puts pixels on the screen. World drawables are drawn by sorting order, then in
// hierarchy order; UI drawables belong to a layer (their canvas) and draw in hierarchy order.
class Drawable : public Component {
  public:
    Drawable() : Component(Kind::Drawable) {}
    // Layer 0 is the world; UI canvases use other layers, negative ones below the world.
    virtual int Layer() const { return 0; }
    virtual int SortingOrder() const { return 0; }
    virtual void Draw(DrawContext& context) = 0;

  protected:
    explicit Drawable(Kind kind) : Component(kind) {}
    void OnAncestryChanged() override { groups_.Invalidate(); }
    // The group opacities above this drawable, current.
    const GroupChain& Groups() const {
        groups_.Refresh(node());
        return groups_;
    }

  private:
    mutable GroupChain groups_;
};

// Product of the group opacities from node up to the root.
float GroupAlpha(const Node* node);

class SpriteRenderer : public Drawable {
  public:
    std::shared_ptr<const Sprite> sprite;
    Color color;
    int sortingOrder = 0;
    Vec2 size{60, 60};    // world units at scale 1
    bool sliced = false;  // nine-slice with the sprite's borders

    int SortingOrder() const override { return sortingOrder; }
    void Draw(DrawContext& context) override;

  protected:
    void OnAncestryChanged() override {
        Drawable::OnAncestryChanged();
        ancestors_.Invalidate();
    }

  private:
    mutable AncestorChain ancestors_;
};

class LineRenderer : public Drawable {
  public:
    std::vector<Vec3> points;  // the node's local space
    float width = 10.0f;       // world units
    Color color;
    int sortingOrder = 0;

    int positionCount() const { return static_cast<int>(points.size()); }
    // Keeps the first points; new ones are zero.
    void SetPositionCount(int count) {
        points.resize(count < 0 ? 0 : static_cast<std::size_t>(count));
        screen_.reserve(points.capacity());
    }
    // Room for count points, so that a line growing to them allocates nothing more.
    void Reserve(std::size_t count) {
        points.reserve(count);
        screen_.reserve(count);
    }
    void SetPosition(int index, Vec3 point);
    Vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vec3>& newPoints) {
        points = newPoints;
        screen_.reserve(points.capacity());
    }

    int SortingOrder() const override { return sortingOrder; }
    void Draw(DrawContext& context) override;

  private:
    // The points on the screen, kept as large as the points so that drawing allocates nothing.
    std::vector<Vec2> screen_;
};

// One piece of a sprite and where on the screen it goes.
struct SpritePart {
    Rect source;
    Rect target;
};

// The nine parts of a sliced sprite drawn into screen: the corners keep their size times
// borderScale (at most half the rectangle each), the edges and the middle stretch. A part may be
// empty when the sprite has no border on that side.
std::array<SpritePart, 9> SliceSprite(const Sprite& sprite, Rect screen, float borderScale);

// Draws the nine parts (or one quad) of sprite into a screen rectangle given by its corners.
void DrawSpriteQuad(RenderBackend& renderer, const Sprite& sprite, Rect screen, Color tint,
                    bool sliced, float borderScale);

}  // namespace velmora
