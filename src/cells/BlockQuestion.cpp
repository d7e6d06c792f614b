#include "cells/BlockQuestion.h"

#include "cells/Block.h"
#include "cells/BlockLooks.h"
#include "cells/ResourceManager.h"
#include "platform/core/Drawable.h"
#include "platform/core/Node.h"

namespace velmora {

void BlockQuestion::SetBlock() {
    Block* cell = blockObj.get();
    if (!cell) {
        return;
    }
    cell->background->node()->SetActive(true);
    cell->shape->node()->SetActive(true);
    cell->shape->sprite = ResourceManager::GetSprite(BlockLooks::kQuestionIcon);
    cell->SetBlockBackgroundColor(BlockLooks::kQuestionTile);
    cell->SetBlockShapeColor(BlockLooks::kWhite);
}

void BlockQuestion::Press(bool isPress) {
    Block* cell = blockObj.get();
    if (!cell) {
        return;
    }
    if (!isPress) {
        cell->shape->sprite = ResourceManager::GetSprite(BlockLooks::kQuestionIcon);
        cell->SetBlockBackgroundColor(BlockLooks::kQuestionTile);
        cell->SetBlockShapeColor(BlockLooks::kWhite);
        return;
    }
    cell->shape->sprite =
        ResourceManager::GetSprite("block_icon_" + TwoDigits(cell->shapeNum - 1000));
    cell->SetBlockBackgroundColor(BlockLooks::kPressedTile);
    cell->SetBlockShapeColor(BlockLooks::kPressedPicture);
}

}  // namespace velmora
