/*
 * Resolves the grid indices of a cell list into Blocks, asking the board afresh at each access.
 */
#include "board/BoardCellList.h"

#include "board/Board.h"
#include "cells/Block.h"

namespace velmora {

Block* BoardCellList::Iterator::operator*() const {
    return board_->CellAt(*at_);
}

Block* BoardCellList::operator[](std::size_t position) const {
    return board_->CellAt((*cells_)[position]);
}

}  // namespace velmora
