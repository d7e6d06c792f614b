#pragma once

#include "platform/core/Object.h"

namespace velmora {

class Block;

// Two cells taken together: the selection, the hint, a numbered pair or a removable pair.
// Each operation acts on the members that still exist, aBlock first.
class PairBlock {
  public:
    PairBlock() = default;
    PairBlock(Block* aBlock, Block* bBlock) : aBlock(aBlock), bBlock(bBlock) {}

    Ref<Block> aBlock;
    Ref<Block> bBlock;

    void SetBlock();
    void Press(bool isPress);
    void SetHintEffect(bool isActive);
    void SetActive(bool isActive);
    void Clear();
};

}  // namespace velmora
