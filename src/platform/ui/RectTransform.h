#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Canvas.h"

namespace velmora {

class Node;

// A UI node's mapping from its local space to canvas units (canvas = offset + scale * local) and
// its local rectangle. Nodes without a RectTransform under a canvas fill their parent's rectangle.
struct UIFrame {
    Vec2 offset;
    Vec2 scale{1, 1};
    Rect rect;
    const Canvas* rootCanvas = nullptr;

    Vec2 ToCanvas(Vec2 local) const {
        return {offset.x + scale.x * local.x, offset.y + scale.y * local.y};
    }
    Vec2 FromCanvas(Vec2 p) const;
    Rect CanvasRect() const {
        Vec2 a = ToCanvas({rect.x, rect.y});
        Vec2 b = ToCanvas({rect.x + rect.w, rect.y + rect.h});
        return Rect{a.x, a.y, b.x - a.x, b.y - a.y}.Normalized();
    }
};

// A UI node's placement in its parent's rectangle, in canvas units with y growing upwards (as the
// well-known engine does). The anchors are fractions of the parent rectangle; the pivot is a
// fraction of this one. The node's localPosition (x, y) adds to anchoredPosition and its
// localScale scales the rectangle around the pivot, so node tweens work on UI too.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // Sets both anchors (and, for a stretch, a zero size delta is usual).
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
    // Local rectangle around the pivot (x, y is the bottom-left corner), as the engine's `rect`.
    Rect rect() const;
    Vec2 size() const;
    // Keeps the anchors and changes sizeDelta so that the rectangle gets this size.
    void SetSize(Vec2 size);
    // The pivot's position in the parent's local space (anchored position plus localPosition).
    Vec2 LocalPosition() const;
    // The rectangle in canvas units (bottom-left origin, y up) and in screen pixels (top-left).
    Rect CanvasRect() const;
    Rect ScreenRect() const;
    // Between this node's local space and canvas units.
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 canvasPoint) const;

    // This node's frame and clip in the draw pass that worked them out (see DrawPass), so that
    // every graphic under it reuses them in that pass; UIPath keeps it.
    struct PassMemo {
        std::uint64_t pass = 0;
        UIFrame frame;
        std::optional<Rect> clip;
    };
    mutable PassMemo passMemo;
};

// Nothing when the node is not under a canvas.
std::optional<UIFrame> ComputeUIFrame(const Node* node);
// The steps of that computation: the frame of a root canvas, and of a node from its parent's
// (rt is the node's RectTransform, or null when it fills its parent).
UIFrame RootCanvasFrame(const Canvas& canvas);
UIFrame ChildFrame(const UIFrame& parent, const Node& node, const RectTransform* rt);
Rect UICanvasRect(const Node* node);
Rect UIScreenRect(const Node* node);
// Canvas units to screen pixels and back, for the root canvas of a node. Every graphic asks a
// few times a frame, so the way there is inline.
inline Rect CanvasToScreen(const Canvas& rootCanvas, Rect c) {
    float k = rootCanvas.ScaleFactor();
    Vec2 screen = rootCanvas.ScreenSize();
    return {c.x * k, screen.y - (c.y + c.h) * k, c.w * k, c.h * k};
}
Vec2 ScreenToCanvas(const Canvas& rootCanvas, Vec2 screen);

}  // namespace velmora
