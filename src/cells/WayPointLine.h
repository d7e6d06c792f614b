#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace velmora {

class Block;
class LineRenderer;

// The board's line holder: it sits in the space of the board's floor parent and draws the
// connection of each removed pair.
class WayPointLine : public Behaviour {
  public:
    // One single-segment display per leg of a path with two turns, made on Awake when none
    // were given.
    static constexpr int LINE_COUNT = 3;
    static constexpr double CLEAR_DELAY = 0.3;

    std::vector<Ref<LineRenderer>> lines;
    SequenceHandle drawCoroutine;

    void Awake() override;

    void DrawLine(Block* startBlock, Block* endBlock, const std::deque<Ref<Block>>& wayPoints,
                  Vec3 floorLocalPosition, std::function<void()> onComplete);
    // Draws the path with the fixed displays, empties wayPoints and clears them shortly after.
    void DrawLineAfterClear(Block* startBlock, Block* endBlock, std::deque<Ref<Block>>& wayPoints,
                            Vec3 floorLocalPosition);
    void ClearLine();

  private:
    void MakeLines();
    void HideLines();
    Sequence ClearLineLater();
};

}  // namespace velmora
