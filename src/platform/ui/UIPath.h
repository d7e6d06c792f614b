#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace velmora {

class Canvas;
class Node;
class RectMask2D;

// Where a UI node sits: the nodes from its root canvas down to it, with their RectTransforms and
// clipping masks. Found again only after its owner was told that the nodes above it changed, so
// that a frame works out placement and clipping without searching the components of every
// ancestor.
class UIPath {
  public:
    // Brings the path up to date; false when the node is not under a canvas.
    bool Refresh(const Node* node) { return node == node_ ? rootCanvas_ != nullptr : Find(node); }
    void Invalidate() { node_ = nullptr; }

    // The nearest canvas at or above the node, and the root canvas.
    Canvas* canvas() const { return canvas_; }
    Canvas* rootCanvas() const { return rootCanvas_; }

    struct Placement {
        UIFrame frame;
        // The intersection of the enabled masks' rectangles in screen pixels; none when unclipped.
        std::optional<Rect> clip;
    };
    // Only after a Refresh that returned true.
    Placement Place() const {
        Placement placement;
        Place(placement);
        return placement;
    }
    // The same into a placement of the caller's, which copies nothing in a frame's drawing.
    void Place(Placement& placement) const;

  private:
    bool Find(const Node* node);

    struct Step {
        const Node* node;
        const RectTransform* rect;
        const RectMask2D* mask;
    };
    const Node* node_ = nullptr;
    Canvas* canvas_ = nullptr;
    Canvas* rootCanvas_ = nullptr;
    std::vector<Step> steps_;  // root canvas first
};

// The overlap of two rectangles; none when they do not overlap.
std::optional<Rect> Intersect(Rect a, Rect b);

}  // namespace velmora
