/*
 * Shows a bare tile with its picture turned off, and overrides the base's press and shuffle
 * reactions with empty ones.
 */
#include "cells/BlockObstacle.h"

#include "cells/Block.h"
#include "cells/BlockLooks.h"
#include "cells/ResourceManager.h"
#include "platform/core/Drawable.h"
#include "platform/core/Node.h"

namespace velmora {

void BlockObstacle::SetBlock() {
    Block* cell = blockObj.get();
    if (!cell) {
        return;
    }
    cell->background->node()->SetActive(true);
    cell->shape->node()->SetActive(false);
    cell->background->sprite = ResourceManager::GetSprite(BlockLooks::kObstacleTile);
    // The flag belongs to the look: setting the face again also makes the cell inactive again.
    cell->isActive = false;
}

void BlockObstacle::Press(bool) {}

void BlockObstacle::Shuffle() {}

}  // namespace velmora
