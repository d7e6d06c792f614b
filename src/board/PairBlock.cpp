/*
 * Passes each operation on a pair to its living members, so callers need not check for cells that
 * are missing or gone.
 */
#include "board/PairBlock.h"

#include "cells/Block.h"

namespace velmora {

namespace {

// A null or dead member is skipped: a selection without a partner, PairBlock(block, nullptr), acts
// on aBlock alone.
template <class Action>
void ForEachMember(const PairBlock& pair, Action action) {
    for (Block* member : {pair.aBlock.get(), pair.bBlock.get()}) {
        if (IsAlive(member)) {
            action(*member);
        }
    }
}

}  // namespace

void PairBlock::SetBlock() {
    ForEachMember(*this, [](Block& cell) { cell.SetBlock(cell.shapeNum, true); });
}

void PairBlock::Press(bool isPress) {
    ForEachMember(*this, [isPress](Block& cell) { cell.Press(isPress); });
}

void PairBlock::SetHintEffect(bool isActive) {
    ForEachMember(*this, [isActive](Block& cell) { cell.SetHintEffect(isActive); });
}

void PairBlock::SetActive(bool isActive) {
    ForEachMember(*this, [isActive](Block& cell) { cell.isActive = isActive; });
}

void PairBlock::Clear() {
    ForEachMember(*this, [](Block& cell) { cell.Clear(); });
}

}  // namespace velmora
