/*
 * Resolves grid indices into cells through Board::CellAt each time a list or pair is read, so no
 * Block pointer is kept here.
 */
#include "board/BoardCellList.h"

#include "board/Board.h"
#include "board/BoardPairView.h"
#include "cells/Block.h"

namespace velmora {

Block* BoardCellList::Iterator::operator*() const {
    return board_->CellAt(*at_);
}

Block* BoardCellList::operator[](std::size_t position) const {
    return board_->CellAt((*cells_)[position]);
}

PairBlock BoardPairView::operator*() const {
    // An absent pair reads as a PairBlock with both members empty.
    if (!pair_->has_value()) {
        return {};
    }
    return {board_->CellAt((*pair_)->first), board_->CellAt((*pair_)->second)};
}

}  // namespace velmora
