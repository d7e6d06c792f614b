/*
 * Works out where a UI node lies by climbing to its root canvas and building one frame from the
 * next on the way back down. The queries on RectTransform all go through this computation and keep
 * nothing, so they see changes at once but cost a walk up the tree per call. Canvas units have y
 * growing upwards and screen pixels downwards; the flip happens only in the conversions between
 * the two.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"

namespace velmora {
namespace {

struct Placement {
    Vec2 position;  // pivot in the parent's local space
    Rect rect;      // own local rectangle
};

// The size is the span between the anchors plus sizeDelta. In a parent 800 wide starting at -400,
// anchors 0 and 1 with a sizeDelta of -40 give a width of 760; with a pivot of 0.5 the position is
// 0 and the rectangle starts at -380.
Placement Place(const RectTransform& rt, Rect parent) {
    Vec2 minCorner{parent.x + parent.w * rt.anchorMin.x, parent.y + parent.h * rt.anchorMin.y};
    Vec2 maxCorner{parent.x + parent.w * rt.anchorMax.x, parent.y + parent.h * rt.anchorMax.y};
    Vec2 size{maxCorner.x - minCorner.x + rt.sizeDelta.x,
              maxCorner.y - minCorner.y + rt.sizeDelta.y};
    // When both anchors coincide, this is the anchor point itself, whatever the pivot.
    Vec2 reference{minCorner.x + (maxCorner.x - minCorner.x) * rt.pivot.x,
                   minCorner.y + (maxCorner.y - minCorner.y) * rt.pivot.y};
    Vec3 extra = rt.node() ? rt.node()->localPosition : Vec3{};
    return {{reference.x + rt.anchoredPosition.x + extra.x,
             reference.y + rt.anchoredPosition.y + extra.y},
            {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y}};
}

}  // namespace

Vec2 UIFrame::FromCanvas(Vec2 p) const {
    // A zero scale maps the whole axis onto one point and has no inverse, so 0 stands in.
    return {scale.x != 0 ? (p.x - offset.x) / scale.x : 0,
            scale.y != 0 ? (p.y - offset.y) / scale.y : 0};
}

UIFrame RootCanvasFrame(const Canvas& canvas) {
    // A root canvas covers the screen; its pivot is its centre, its origin the bottom left.
    Vec2 size = canvas.Size();
    // The offset of half the size brings the local bottom left corner to canvas (0, 0).
    return UIFrame{
        {size.x / 2, size.y / 2}, {1, 1}, {-size.x / 2, -size.y / 2, size.x, size.y}, &canvas};
}

UIFrame ChildFrame(const UIFrame& parent, const Node& node, const RectTransform* rt) {
    Vec2 position{node.localPosition.x, node.localPosition.y};
    Rect rect = parent.rect;
    if (rt) {
        Placement placement = Place(*rt, parent.rect);
        position = placement.position;
        rect = placement.rect;
    }
    UIFrame frame;
    // The parent's scale moves the pivot, while the node's own scale acts only around it. The
    // rectangle stays unscaled, since CanvasRect applies the scale.
    frame.offset = parent.ToCanvas(position);
    frame.scale = {parent.scale.x * node.localScale.x, parent.scale.y * node.localScale.y};
    frame.rect = rect;
    frame.rootCanvas = parent.rootCanvas;
    return frame;
}

namespace {

// The recursion needs rootNode to be the node or one of its ancestors. The root's own transform is
// not read.
UIFrame FrameBelow(const Node* node, const Node* rootNode, const Canvas& root) {
    if (node == rootNode) {
        return RootCanvasFrame(root);
    }
    return ChildFrame(FrameBelow(node->parent(), rootNode, root), *node,
                      node->GetComponent<RectTransform>());
}

}  // namespace

std::optional<UIFrame> ComputeUIFrame(const Node* node) {
    Canvas* root = FindRootCanvas(node);
    if (!root) {
        return std::nullopt;
    }
    return FrameBelow(node, root->node(), *root);
}

// At a factor of 2 on a screen 1080 high, pixel (100, 80) becomes (50, 500).
Vec2 ScreenToCanvas(const Canvas& rootCanvas, Vec2 p) {
    float k = rootCanvas.ScaleFactor();
    Vec2 screen = rootCanvas.ScreenSize();
    return {p.x / k, (screen.y - p.y) / k};
}

Rect UICanvasRect(const Node* node) {
    std::optional<UIFrame> frame = ComputeUIFrame(node);
    return frame ? frame->CanvasRect() : Rect{};
}

Rect UIScreenRect(const Node* node) {
    std::optional<UIFrame> frame = ComputeUIFrame(node);
    return frame ? CanvasToScreen(*frame->rootCanvas, frame->CanvasRect()) : Rect{};
}

Rect RectTransform::rect() const {
    if (std::optional<UIFrame> frame = ComputeUIFrame(node())) {
        return frame->rect;
    }
    // Not under a canvas: only the size delta is known.
    return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
}

Vec2 RectTransform::size() const {
    Rect r = rect();
    return {r.w, r.h};
}

// The anchor span does not change, so adding the difference is enough: a span of 300 with a
// sizeDelta of -20 is 280 wide, and asking for 200 makes the sizeDelta -100.
void RectTransform::SetSize(Vec2 target) {
    Vec2 current = size();
    sizeDelta.x += target.x - current.x;
    sizeDelta.y += target.y - current.y;
}

Vec2 RectTransform::LocalPosition() const {
    std::optional<UIFrame> parent = node() ? ComputeUIFrame(node()->parent()) : std::nullopt;
    // Without a parent frame the anchors have no effect, leaving anchoredPosition plus
    // localPosition.
    Rect parentRect = parent ? parent->rect : Rect{};
    return Place(*this, parentRect).position;
}

Rect RectTransform::CanvasRect() const {
    return UICanvasRect(node());
}
Rect RectTransform::ScreenRect() const {
    return UIScreenRect(node());
}

Vec2 RectTransform::TransformPoint(Vec2 local) const {
    std::optional<UIFrame> frame = ComputeUIFrame(node());
    return frame ? frame->ToCanvas(local) : local;
}

Vec2 RectTransform::InverseTransformPoint(Vec2 canvasPoint) const {
    std::optional<UIFrame> frame = ComputeUIFrame(node());
    return frame ? frame->FromCanvas(canvasPoint) : canvasPoint;
}

}  // namespace velmora
