/*
 * Draws the connection of a removed pair in either of two ways. DrawLine hands the work to an
 * animated ConnectedLine under this node. DrawLineAfterClear shows the path on a fixed set of
 * reusable one-leg displays, which a timed sequence hides again. The displays are made once and
 * then only switched on and off, and drawCoroutine holds the pending clear.
 */
#include "cells/WayPointLine.h"

#include <string>
#include <utility>

#include "cells/Block.h"
#include "cells/ConnectedLine.h"
#include "platform/core/Drawable.h"
#include "platform/core/Node.h"

namespace velmora {

namespace {

constexpr float kSegmentZ = -1.0f;
constexpr float kSegmentWidth = 10.0f;

}  // namespace

void WayPointLine::Awake() {
    if (lines.empty()) {
        MakeLines();
    }
}

void WayPointLine::MakeLines() {
    for (int i = 0; i < LINE_COUNT; ++i) {
        Node* child = node()->CreateChild("line" + std::to_string(i));
        auto* line = child->AddComponent<LineRenderer>();
        line->width = kSegmentWidth;
        line->color = ConnectedLine::kLineColor;
        line->sortingOrder = ConnectedLine::kLineOrder;
        child->SetActive(false);
        lines.emplace_back(line);
    }
}

void WayPointLine::DrawLine(Block* startBlock, Block* endBlock,
                            const std::deque<Ref<Block>>& wayPoints, Vec3 floorLocalPosition,
                            std::function<void()> onComplete) {
    ConnectedLine::CreateLine(node(), startBlock, endBlock, wayPoints, floorLocalPosition,
                              std::move(onComplete));
}

void WayPointLine::DrawLineAfterClear(Block* startBlock, Block* endBlock,
                                      std::deque<Ref<Block>>& wayPoints, Vec3 floorLocalPosition) {
    std::vector<Vec3> points = ConnectedLine::PathPoints(startBlock, endBlock, wayPoints);
    for (Vec3& point : points) {
        // The displays stay at this node's origin, so the floor offset is added to each point
        // instead of to a node. The fixed z puts all legs at one depth.
        point = {point.x + floorLocalPosition.x, point.y + floorLocalPosition.y, kSegmentZ};
    }
    // Emptied only after the points have been copied out; this is the caller's own list.
    wayPoints.clear();

    for (std::size_t i = 0; i < lines.size(); ++i) {
        LineRenderer* line = lines[i].get();
        if (!line) {
            continue;
        }
        // A path of n points has n - 1 legs: four points use all three displays, two points only
        // the first. Writing i + 1 avoids the unsigned wrap that size() - 1 would give for an
        // empty path.
        const bool used = i + 1 < points.size();
        // Switching unused displays off also removes legs left from a longer path drawn just
        // before.
        line->node()->SetActive(used);
        if (used) {
            line->SetPositions({points[i], points[i + 1]});
        }
    }
    // A second drawing replaces the first, so the first's clearing must not cut it short.
    StopSequence(drawCoroutine);
    drawCoroutine = StartSequence(ClearLineLater());
}

Sequence WayPointLine::ClearLineLater() {
    co_await Seconds(CLEAR_DELAY);
    ClearLine();
}

void WayPointLine::ClearLine() {
    StopSequence(drawCoroutine);
    // The handle is dropped too, so the next drawing has no finished clear left to stop.
    drawCoroutine = {};
    HideLines();
}

void WayPointLine::HideLines() {
    for (const Ref<LineRenderer>& line : lines) {
        if (line) {
            line->node()->SetActive(false);
        }
    }
}

}  // namespace velmora
