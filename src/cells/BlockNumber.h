#pragma once

#include "cells/BlockBase.h"

namespace velmora {

// A numbered cell: its tile shows whether its number is the one in play.
class BlockNumber : public BlockBase {
  public:
    using BlockBase::BlockBase;
    void SetBlock() override;
    void Press(bool isPress) override;
};

}  // namespace velmora
