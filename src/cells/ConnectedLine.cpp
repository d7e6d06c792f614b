/*
 * Draws the path between two cells and reports back when the drawing is over. CreateLine() makes a
 * line node from the template and attaches it, Initialize() collects and trims the path points,
 * and Ani() plays the highlight over several frames. Each of them stops early when it has nothing
 * to draw, but still runs onComplete, since the caller's next step depends on it. Finish() is the
 * common end of an attached line: it runs the callback, then destroys the node.
 */
#include "cells/ConnectedLine.h"

#include <algorithm>
#include <utility>

#include "cells/Block.h"
#include "cells/BlockGrid.h"
#include "platform/core/Drawable.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace velmora {

Resources::TemplateBuilder ConnectedLine::linePrefab;

void ConnectedLine::CreateLine(Node* parent, Block* startBlock, Block* endBlock,
                               const std::deque<Ref<Block>>& wayPoints, Vec3 floorLocalPosition,
                               std::function<void()> onComplete) {
    // The template is looked up in the resources of the scene the line is drawn in.
    if (Engine* engine = !linePrefab && parent ? parent->FindEngine() : nullptr) {
        LoadPrefab(engine->resources());
    }
    std::unique_ptr<Node> copy = linePrefab && parent ? linePrefab() : nullptr;
    auto* line = copy ? copy->GetComponent<ConnectedLine>() : nullptr;
    if (!line) {
        // Without a line the removed cells would never be hidden.
        if (onComplete) {
            onComplete();
        }
        return;
    }
    // Attached before Initialize(), which climbs the parents for the cell size and starts a
    // sequence.
    Node* lineNode = parent->AddChild(std::move(copy));
    lineNode->localPosition = floorLocalPosition;
    line->Initialize(startBlock, endBlock, wayPoints, std::move(onComplete));
}

void ConnectedLine::LoadPrefab(Resources& resources) {
    linePrefab = resources.GetTemplate(TEMPLATE_NAME);
}

void ConnectedLine::Initialize(Block* startBlock, Block* endBlock,
                               const std::deque<Ref<Block>>& wayPoints,
                               std::function<void()> onComplete) {
    std::vector<Vec3> ps = PathPoints(startBlock, endBlock, wayPoints);
    const float cellSize = ScaledBlockSize();
    if (!IsWorthDrawing(ps, cellSize)) {
        Finish(onComplete);
        return;
    }
    // The line runs from edge to edge, not from centre to centre.
    const float half = cellSize * 0.5f;
    // IsWorthDrawing() has made sure of at least two points, so ps[1] and ps[ps.size() - 2] exist.
    // With cells of size 60 at x 0 and 120, the line runs from 30 to 90.
    TrimToward(ps.front(), ps[1], half);
    TrimToward(ps.back(), ps[ps.size() - 2], half);
    if (auto* mainLine = node()->GetComponent<LineRenderer>()) {
        mainLine->SetPositions(ps);
    }
    StartSequence(Ani(Highlight(), std::move(ps), std::move(onComplete)));
}

// The path and the callback are taken by value, because the coroutine goes on after Initialize()
// has returned.
Sequence ConnectedLine::Ani(Ref<LineRenderer> r, std::vector<Vec3> ps,
                            std::function<void()> onComplete) {
    if (ps.size() < 2 || !r) {
        Finish(onComplete);
        co_return;
    }
    const Clock& clock = engine().clock();
    r->node()->SetActive(true);
    r->Reserve(ps.size());
    // Every segment takes the same time, so a long straight leg is drawn as fast as a short one.
    for (int i = 1; i < static_cast<int>(ps.size()); ++i) {
        r->SetPositionCount(i + 1);
        // The loop below stops before drawing t = 1, so each corner is put exactly in place when
        // the next segment starts.
        r->SetPosition(i - 1, ps[i - 1]);
        r->SetPosition(i, ps[i - 1]);
        float t = 0;
        while (t < 1) {
            r->SetPosition(i, Vec3::Lerp(ps[i - 1], ps[i], t));
            t = std::min(1.0f, t + kDrawSegmentsPerSecond * static_cast<float>(clock.deltaTime()));
            co_await NextFrame();
        }
    }
    while (ps.size() > 1) {
        Vec3 tail = ps[0];
        const Vec3 target = ps[1];
        // Speed grows with the leg's length, so each leg shrinks away in about 1/21 second: a leg
        // of 120 is taken in at 2520 units per second.
        const float speed = kRetractSegmentsPerSecond * Vec3::Distance(tail, target);
        while (tail != target) {
            // The loop ends only when the tail equals target, so it relies on MoveTowards landing
            // there without overshooting.
            tail = Vec3::MoveTowards(tail, target, speed * static_cast<float>(clock.deltaTime()));
            r->SetPosition(0, tail);
            co_await NextFrame();
        }
        ps.erase(ps.begin());
        r->SetPositions(ps);
    }
    Finish(onComplete);
}

std::vector<Vec3> ConnectedLine::PathPoints(const Block* startBlock, const Block* endBlock,
                                            const std::deque<Ref<Block>>& wayPoints) {
    std::vector<Vec3> ps;
    auto add = [&ps](const Block* cell) {
        // A null cell is skipped, so the path may come out with fewer than two points;
        // IsWorthDrawing() turns that away.
        if (cell) {
            ps.push_back(cell->node()->localPosition);
        }
    };
    add(startBlock);
    for (const Ref<Block>& cell : wayPoints) {
        add(cell.get());
    }
    add(endBlock);
    return ps;
}

// With cells of size 60, two points must be more than 80 apart: neighbours at 60 get no line,
// cells 120 apart do.
bool ConnectedLine::IsWorthDrawing(const std::vector<Vec3>& ps, float cellSize) {
    if (ps.size() > 2) {
        return true;
    }
    // Neighbours: the line would vanish under the two cells.
    return ps.size() == 2 && Vec3::Distance(ps[0], ps[1]) > cellSize + kShortLineMargin;
}

// Works along straight legs only; a point whose neighbour lies diagonally stays where it is.
void ConnectedLine::TrimToward(Vec3& point, Vec3 toward, float amount) {
    if (point.y == toward.y) {
        point.x += point.x < toward.x ? amount : -amount;
    } else if (point.x == toward.x) {
        point.y += point.y < toward.y ? amount : -amount;
    }
}

// The board the line belongs to holds the size its cells are drawn at.
float ConnectedLine::ScaledBlockSize() const {
    // The nearest board above wins; without one the unscaled size, 60, is used.
    for (Node* above = node()->parent(); above; above = above->parent()) {
        for (const auto& component : above->components()) {
            if (auto* grid = dynamic_cast<const BlockGrid*>(component.get())) {
                return grid->ScaledBlockSize();
            }
        }
    }
    return BlockGrid::BLOCK_ORIGINAL_SIZE;
}

// Null when the template has no such child; Ani() then finishes at once.
LineRenderer* ConnectedLine::Highlight() const {
    Node* sub = node()->Find("sub");
    return sub ? sub->GetComponent<LineRenderer>() : nullptr;
}

void ConnectedLine::Finish(const std::function<void()>& onComplete) {
    if (onComplete) {
        onComplete();
    }
    node()->Destroy();
}

}  // namespace velmora
