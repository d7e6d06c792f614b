/*
 * Swaps a cell between a question mark and the picture hidden behind it.
 */
#include "cells/BlockQuestion.h"

#include "cells/Block.h"
#include "cells/BlockLooks.h"
#include "cells/ResourceManager.h"
#include "platform/core/Drawable.h"
#include "platform/core/Node.h"

namespace velmora {

void BlockQuestion::SetBlock() {
    if (Block* cell = blockObj.get()) {
        ShowFace(*cell, BlockLooks::kQuestionIcon, BlockLooks::kQuestionTile, BlockLooks::kWhite);
    }
}

// Pressed, the hidden picture shows; released, the question mark comes back.
void BlockQuestion::Press(bool isPress) {
    Block* cell = blockObj.get();
    if (!cell) {
        return;
    }
    if (isPress) {
        // A question value is its picture's number plus 1000, so 1001 hides picture 1 and 2000
        // hides picture 1000. Paint leaves the on/off state of tile and picture as SetBlock put
        // it.
        Paint(*cell, PictureSprite(cell->shapeNum - 1000), BlockLooks::kPressedTile,
              BlockLooks::kPressedPicture);
    } else {
        Paint(*cell, BlockLooks::kQuestionIcon, BlockLooks::kQuestionTile, BlockLooks::kWhite);
    }
}

}  // namespace velmora
