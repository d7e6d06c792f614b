#pragma once

namespace velmora {

// What a connection line asks of the board it is drawn on: the size its cells are drawn at. The
// board implements it, so that the cells need nothing of the board.
class BlockGrid {
  public:
    static constexpr float BLOCK_ORIGINAL_SIZE = 60.0f;

    virtual ~BlockGrid() = default;
    virtual float ScaledBlockSize() const = 0;
};

}  // namespace velmora
