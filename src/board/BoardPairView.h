#pragma once

#include <optional>

#include "board/PairBlock.h"
#include "rules/BoardState.h"

namespace velmora {

class Board;

// A pair the board state holds (the selection, the hint) as the cells that show it. It holds
// no cells of its own, so it can never disagree with the state; a cell that is none shows as
// null.
class BoardPairView {
  public:
    // What `->` hands out: the pair's cells, for as long as the expression lasts.
    struct Cells {
        mutable PairBlock pair;
        PairBlock* operator->() const { return &pair; }
    };

    BoardPairView(const Board& board, const std::optional<rules::CellPair>& pair)
        : board_(&board), pair_(&pair) {}

    explicit operator bool() const { return pair_->has_value(); }
    // The cells; both null when there is no pair.
    PairBlock operator*() const;
    Cells operator->() const { return {**this}; }

  private:
    const Board* board_;
    const std::optional<rules::CellPair>* pair_;
};

}  // namespace velmora
