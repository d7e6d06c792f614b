#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Sequence.h"

namespace velmora {

class Block;
class LineRenderer;
class Node;

// One drawn connection: the whole path at once, a highlight that runs from the first cell to the
// second and shrinks away toward it, then the line removes itself.
class ConnectedLine : public Behaviour {
  public:
    static constexpr const char* TEMPLATE_NAME = "ConnectedLine";
    // The line's own colour, and a drawing order above the cells, a lifted cell (16 and 17)
    // included.
    static constexpr Color32 kLineColor{255, 196, 64, 230};
    static constexpr int kLineOrder = 20;

    // Shared by every line; empty until first use, and fetched again while it stays empty.
    static Resources::TemplateBuilder linePrefab;

    static void CreateLine(Node* parent, Block* startBlock, Block* endBlock,
                           const std::deque<Ref<Block>>& wayPoints, Vec3 floorLocalPosition,
                           std::function<void()> onComplete);
    static void LoadPrefab(Resources& resources);
    // The start, the turns and the end, in the cells' local positions.
    static std::vector<Vec3> PathPoints(const Block* startBlock, const Block* endBlock,
                                        const std::deque<Ref<Block>>& wayPoints);

    void Initialize(Block* startBlock, Block* endBlock, const std::deque<Ref<Block>>& wayPoints,
                    std::function<void()> onComplete);
    Sequence Ani(Ref<LineRenderer> r, std::vector<Vec3> ps, std::function<void()> onComplete);

  private:
    static constexpr float kDrawSegmentsPerSecond = 20.0f;
    static constexpr float kRetractSegmentsPerSecond = 21.0f;
    static constexpr float kShortLineMargin = 20.0f;

    static bool IsWorthDrawing(const std::vector<Vec3>& ps, float cellSize);
    static void TrimToward(Vec3& point, Vec3 toward, float amount);
    float ScaledBlockSize() const;
    LineRenderer* Highlight() const;
    void Finish(const std::function<void()>& onComplete);
};

}  // namespace velmora
