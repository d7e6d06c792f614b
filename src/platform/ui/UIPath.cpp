/*
 * Records the chain of nodes from the root canvas down to a node, then composes frames and clips
 * along it. Find must have found a root canvas before Place runs. During a draw pass, Place leaves
 * its results on the RectTransforms it passes, so later graphics start from the nearest one.
 */
#include "platform/ui/UIPath.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace velmora {

std::optional<Rect> Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w);
    float y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that only touch do not overlap: 0 to 10 and 10 to 20 give nothing.
    if (x1 <= x0 || y1 <= y0) {
        return std::nullopt;
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool UIPath::Find(const Node* node) {
    node_ = node;
    canvas_ = FindCanvas(node);
    rootCanvas_ = FindRootCanvas(node);
    steps_.clear();
    const Node* top = rootCanvas_ ? rootCanvas_->node() : nullptr;
    for (const Node* n = node; top && n; n = n->parent()) {
        steps_.push_back({n, n->GetComponent<RectTransform>(), n->GetComponent<RectMask2D>()});
        if (n == top) {
            break;
        }
    }
    // Collected from the node upwards, but Place needs parents before children.
    std::reverse(steps_.begin(), steps_.end());
    return rootCanvas_ != nullptr;
}

void UIPath::Place(Placement& placement) const {
    // In a draw pass, the deepest node above whose placement another graphic already worked out
    // is where this one starts.
    const std::uint64_t pass = DrawPass::Current();
    std::size_t start = 0;
    // Runs from the last step down to 1; the root at 0 has no memo. Pass 0 means no draw pass, so
    // no memo is used.
    for (std::size_t i = steps_.size(); pass != 0 && i-- > 1;) {
        const RectTransform* rect = steps_[i].rect;
        if (rect && rect->passMemo.pass == pass) {
            placement.frame = rect->passMemo.frame;
            placement.clip = rect->passMemo.clip;
            start = i + 1;
            break;
        }
    }
    if (start == 0) {
        placement.frame = RootCanvasFrame(*rootCanvas_);
        placement.clip.reset();
    }
    for (std::size_t i = start; i < steps_.size(); ++i) {
        const Step& step = steps_[i];
        if (i > 0) {
            placement.frame = ChildFrame(placement.frame, *step.node, step.rect);
        }
        // Clips gather in screen pixels. Masks that do not overlap leave an empty clip, because no
        // clip at all would mean unclipped.
        if (step.mask && step.mask->enabled()) {
            Rect r = CanvasToScreen(*rootCanvas_, placement.frame.CanvasRect());
            placement.clip =
                placement.clip ? Intersect(*placement.clip, r).value_or(Rect{r.x, r.y, 0, 0}) : r;
        }
        // Stored after the mask, so the memo includes the node's own clip.
        if (pass != 0 && i > 0 && step.rect) {
            // Member by member: a memo built aside and copied in stalls on its own stores.
            step.rect->passMemo.pass = pass;
            step.rect->passMemo.frame = placement.frame;
            step.rect->passMemo.clip = placement.clip;
        }
    }
}

}  // namespace velmora
