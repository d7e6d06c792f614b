/*
 * Draws a numbered cell with the base's face helpers: the cell's value picks the number sprite,
 * and SetBlock takes both tints from whether the cell is active.
 */
#include "cells/BlockNumber.h"

#include "cells/Block.h"
#include "cells/BlockLooks.h"
#include "cells/ResourceManager.h"
#include "platform/core/Drawable.h"
#include "platform/core/Node.h"

namespace velmora {

void BlockNumber::SetBlock() {
    if (Block* cell = blockObj.get()) {
        // The last two digits are the number to show: 5301 % 100 gives 1 and 5310 % 100 gives 10.
        ShowFace(*cell, "block_icon_n_" + TwoDigits(cell->shapeNum % 100),
                 cell->isActive ? BlockLooks::kNumberTile : BlockLooks::kInactiveNumberTile,
                 cell->isActive ? BlockLooks::kWhite : BlockLooks::kInactiveNumber);
    }
}

void BlockNumber::Press(bool isPress) {
    if (Block* cell = blockObj.get()) {
        Tint(*cell, isPress ? BlockLooks::kPressedTile : BlockLooks::kNumberTile,
             isPress ? BlockLooks::kPressedNumber : BlockLooks::kWhite);
    }
}

}  // namespace velmora
