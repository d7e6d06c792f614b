#include "audio/SoundManager.h"
#include "board/Board.h"
#include "board/BoardEvents.h"
#include "cells/Block.h"
#include "platform/core/Random.h"

namespace velmora {

Board::CountedCells Board::BeginCount() {
    RefreshCellValues();
    removablePairBlocks.clear();
    CountedCells counted;
    counted.cells = LiveClearPossibleBlocks();
    const std::size_t n = counted.cells.size();
    counted.pictures.reserve(n);
    counted.open.reserve(n);
    counted.waiting.reserve(n);
    counted.paired.assign(n, 0);
    for (const Block* cell : counted.cells) {
        counted.pictures.push_back(cell->GetTransShapeNum());
        counted.open.push_back(HasEmptyNeighbour(cell->indexX, cell->indexY));
        counted.waiting.push_back(IsNumberBlock(cell) && !cell->isActive);
    }
    return counted;
}

void Board::AllFindBlocks() {
    CountedCells counted = BeginCount();
    const std::vector<Block*>& cells = counted.cells;
    Turns turns;
    bool searched = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Block* a = cells[i];
        a->findAvailableBlockList.clear();
        a->findUnavailableBlockList.clear();
        for (std::size_t j = 0; j < cells.size(); ++j) {
            Block* b = cells[j];
            if (i == j || counted.waiting[j]) {
                continue;
            }
            searched = true;
            if (!SearchPath(a, b, counted.open[i] && counted.open[j], turns)) {
                a->findUnavailableBlockList.emplace_back(b);
                continue;
            }
            a->findAvailableBlockList.emplace_back(b);
            if (counted.pictures[i] == counted.pictures[j] && !counted.paired[i] &&
                !counted.paired[j]) {
                removablePairBlocks.emplace_back(a, b);
                counted.paired[i] = counted.paired[j] = 1;
            }
        }
    }
    FinishCount(true, searched, turns);
}

void Board::UpdateRemovableBlocks() {
    CountedCells counted = BeginCount();
    const std::vector<Block*>& cells = counted.cells;
    Turns turns;
    bool searched = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (counted.waiting[i] || counted.paired[i]) {
            continue;
        }
        for (std::size_t j = 0; j < cells.size(); ++j) {
            if (i == j || counted.pictures[i] != counted.pictures[j] || counted.paired[j]) {
                continue;
            }
            searched = true;
            if (SearchPath(cells[i], cells[j], counted.open[i] && counted.open[j], turns)) {
                removablePairBlocks.emplace_back(cells[i], cells[j]);
                counted.paired[i] = counted.paired[j] = 1;
                break;
            }
        }
    }
    FinishCount(false, searched, turns);
}

void Board::FinishCount(bool full, bool searched, const Turns& lastSearch) {
    // The way points are those of the last search; a count that searched nothing leaves them.
    if (searched) {
        StoreWayPoints(lastSearch);
    }
    BoardEvents::Shared().count.Invoke(*this, full);
    if (onUpdateRemovableBlocks) {
        onUpdateRemovableBlocks(static_cast<std::int32_t>(removablePairBlocks.size()));
    }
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
    BoardEvents::Shared().hint.Invoke(*this, pair, false);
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
    BoardEvents::Shared().hint.Invoke(*this, *hintPairBlock, true);
    SoundManager::instance()->Play(SFX::Hint);
    SelectHintBlocks(*hintPairBlock);
}

void Board::UpdateNumberBlocks() {
    if (numberPairBlocks.empty()) {
        return;
    }
    PairBlock* lowest = nullptr;
    for (PairBlock& pair : numberPairBlocks) {
        pair.SetActive(false);
        pair.SetBlock();
        const Block* first = pair.aBlock.get();
        if (first && (!lowest || !lowest->aBlock || first->shapeNum < lowest->aBlock->shapeNum)) {
            lowest = &pair;
        }
    }
    if (lowest) {
        lowest->SetActive(true);
        lowest->SetBlock();
    }
}

void Board::UpdateQuestionBlocks() {
    for (const Ref<Block>& cell : questionBlocks) {
        if (cell) {
            cell->shapeNum += 1000;
        }
    }
}

}  // namespace velmora
