#include <algorithm>

#include "audio/SoundManager.h"
#include "board/Board.h"
#include "cells/Block.h"
#include "platform/core/Random.h"

namespace velmora {

std::vector<int> Board::CellsLeft() {
    RefreshCellValues();
    std::vector<int> cells;
    for (const Block* cell : LiveClearPossibleBlocks()) {
        cells.push_back(IndexOf(cell));
    }
    return cells;
}

const rules::CountedCells& Board::CellsToCount() {
    RefreshCellValues();
    counted_.Clear();
    for (const Ref<Block>& cell : clearPossibleBlocks) {
        const Block* block = cell.get();
        if (IsAlive(block)) {
            const int index = IndexOf(block);
            counted_.Add(index, PictureOf(grid_[index]), IsNumberBlock(block) && !block->isActive);
        }
    }
    return counted_;
}

void Board::AllFindBlocks() {
    const rules::CountedCells& counted = CellsToCount();
    rules::FullCount(grid_, counted, reach_, countScratch_, countResult_);
    FinishCount(true, counted, countResult_);
}

void Board::UpdateRemovableBlocks() {
    const rules::CountedCells& counted = CellsToCount();
    rules::QuickCount(grid_, counted, countScratch_, countResult_);
    FinishCount(false, counted, countResult_);
}

void Board::FinishCount(bool full, const rules::CountedCells& counted,
                        const rules::CountResult& result) {
    removablePairBlocks.clear();
    for (const auto& [a, b] : result.pairs) {
        removablePairBlocks.emplace_back(CellAt(counted.cells[a]), CellAt(counted.cells[b]));
    }
    // The way points are those of the last search; a count that searched nothing leaves them.
    if (result.searched) {
        StoreWayPoints(result.lastSearch);
    }
    events.Count(*this, full);
    if (onUpdateRemovableBlocks) {
        onUpdateRemovableBlocks(static_cast<std::int32_t>(removablePairBlocks.size()));
    }
}

int Board::PositionIn(const rules::CountedCells& counted, const Block* block) const {
    if (!IsAlive(block)) {
        return rules::Grid::kNone;
    }
    const auto found = std::find(counted.cells.begin(), counted.cells.end(), IndexOf(block));
    return found == counted.cells.end() ? rules::Grid::kNone
                                        : static_cast<int>(found - counted.cells.begin());
}

std::vector<Block*> Board::ReachListOf(const Block* block, bool reachable) const {
    std::vector<Block*> cells;
    const int from = IsAlive(block) ? reach_.PositionOf(IndexOf(block)) : rules::Grid::kNone;
    if (from == rules::Grid::kNone) {
        return cells;
    }
    const auto position = static_cast<std::size_t>(from);
    for (std::size_t to : reachable ? reach_.Reachable(position) : reach_.Unreachable(position)) {
        cells.push_back(CellAt(reach_.counted().cells[to]));
    }
    return cells;
}

std::vector<Block*> Board::FindAvailableBlockList(const Block* block) const {
    return ReachListOf(block, true);
}

std::vector<Block*> Board::FindUnavailableBlockList(const Block* block) const {
    return ReachListOf(block, false);
}

bool Board::FindRemovablePairBlocks(const Block* block) const {
    for (const PairBlock& pair : removablePairBlocks) {
        if (IsSameBlock(block, pair.aBlock.get()) || IsSameBlock(block, pair.bBlock.get())) {
            return true;
        }
    }
    return false;
}

bool Board::FindRemovablePairBlocks(const Block* aBlock, const Block* bBlock) const {
    return FindRemovablePairBlocks(aBlock) || FindRemovablePairBlocks(bBlock);
}

void Board::Hint() {
    if (touchedPairBlock) {
        touchedPairBlock->Press(false);
        touchedPairBlock.reset();
    }
    if (removablePairBlocks.empty()) {
        return;
    }
    Random random;
    const int index = random.Range(0, static_cast<int>(removablePairBlocks.size()));
    PairBlock pair = removablePairBlocks[static_cast<std::size_t>(index)];
    events.Hint(*this, pair, false);
    SoundManager::instance()->Play(SFX::Hint);
    SelectHintBlocks(pair);
}

void Board::SelectHintBlocks(PairBlock pairBlock) {
    if (hintPairBlock) {
        hintPairBlock->SetHintEffect(false);
        hintPairBlock->Press(false);
        hintPairBlock.reset();
    }
    hintPairBlock = pairBlock;
    hintPairBlock->SetHintEffect(true);
}

void Board::ForceHint(Block* aBlock, Block* bBlock) {
    if (touchedPairBlock) {
        touchedPairBlock->Press(false);
        touchedPairBlock.reset();
    }
    hintPairBlock = PairBlock(aBlock, bBlock);
    events.Hint(*this, *hintPairBlock, true);
    SoundManager::instance()->Play(SFX::Hint);
    SelectHintBlocks(*hintPairBlock);
}

void Board::UpdateNumberBlocks() {
    for (const rules::NumberTurns::Pair& pair : numberPairBlocks.pairs()) {
        PairBlock cells = NumberPairBlock(pair);
        cells.SetActive(false);
        cells.SetBlock();
    }
    if (const rules::NumberTurns::Pair* turn = numberPairBlocks.Turn()) {
        PairBlock cells = NumberPairBlock(*turn);
        cells.SetActive(true);
        cells.SetBlock();
    }
}

PairBlock Board::NumberPairBlock(const rules::NumberTurns::Pair& pair) const {
    return PairBlock(CellAt(pair.first), CellAt(pair.second));
}

void Board::UpdateQuestionBlocks() {
    for (const Ref<Block>& cell : questionBlocks) {
        if (cell) {
            cell->shapeNum += 1000;
        }
    }
}

}  // namespace velmora
