#pragma once

#include "cells/BlockBase.h"

namespace velmora {

// An obstacle: a fixed tile that never takes part in play and never turns in a shuffle.
class BlockObstacle : public BlockBase {
  public:
    using BlockBase::BlockBase;
    void SetBlock() override;
    void Press(bool isPress) override;
    void Shuffle() override;
};

}  // namespace velmora
