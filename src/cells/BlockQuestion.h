#pragma once

#include "cells/BlockBase.h"

namespace velmora {

// A question cell: the picture shows only while the cell is pressed.
class BlockQuestion : public BlockBase {
  public:
    using BlockBase::BlockBase;
    void SetBlock() override;
    void Press(bool isPress) override;
};

}  // namespace velmora
