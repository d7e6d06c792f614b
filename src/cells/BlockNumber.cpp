#include "cells/BlockNumber.h"

#include "cells/Block.h"
#include "cells/BlockLooks.h"
#include "cells/ResourceManager.h"
#include "platform/core/Drawable.h"
#include "platform/core/Node.h"

namespace velmora {

void BlockNumber::SetBlock() {
    Block* cell = blockObj.get();
    if (!cell) {
        return;
    }
    cell->background->node()->SetActive(true);
    cell->shape->node()->SetActive(true);
    cell->shape->sprite =
        ResourceManager::GetSprite("block_icon_n_" + TwoDigits(cell->shapeNum % 100));
    cell->SetBlockBackgroundColor(cell->isActive ? BlockLooks::kNumberTile
                                                 : BlockLooks::kInactiveNumberTile);
    cell->SetBlockShapeColor(cell->isActive ? BlockLooks::kWhite : BlockLooks::kInactiveNumber);
}

void BlockNumber::Press(bool isPress) {
    Block* cell = blockObj.get();
    if (!cell) {
        return;
    }
    cell->SetBlockBackgroundColor(isPress ? BlockLooks::kPressedTile : BlockLooks::kNumberTile);
    cell->SetBlockShapeColor(isPress ? BlockLooks::kPressedNumber : BlockLooks::kWhite);
}

}  // namespace velmora
