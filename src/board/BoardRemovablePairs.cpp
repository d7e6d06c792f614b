#include "audio/SoundManager.h"
#include "board/Board.h"
#include "cells/Block.h"
#include "debug/PlayTrace.h"
#include "platform/core/Random.h"

namespace velmora {

namespace {

// The pictures of the listed cells, compared by the counts instead of asking each cell again:
// two different live cells of the list match exactly when these are equal.
std::vector<std::int32_t> PicturesOf(const std::vector<Block*>& cells) {
    std::vector<std::int32_t> pictures;
    pictures.reserve(cells.size());
    for (const Block* cell : cells) {
        pictures.push_back(cell->GetTransShapeNum());
    }
    return pictures;
}

}  // namespace

void Board::AllFindBlocks() {
    RefreshCellValues();
    removablePairBlocks.clear();
    const std::vector<Block*> cells = LiveClearPossibleBlocks();
    const std::vector<std::int32_t> pictures = PicturesOf(cells);
    const std::vector<std::uint8_t> open = OpenCellsOf(cells);
    // Which cells of the list are in a pair already: the list holds each cell once, so this
    // answers what looking through the pairs would.
    std::vector<std::uint8_t> paired(cells.size());
    std::vector<std::uint8_t> waiting(cells.size());
    for (std::size_t j = 0; j < cells.size(); ++j) {
        waiting[j] = IsNumberBlock(cells[j]) && !cells[j]->isActive;
    }
    Turns turns;
    bool searched = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Block* a = cells[i];
        a->findAvailableBlockList.clear();
        a->findUnavailableBlockList.clear();
        for (std::size_t j = 0; j < cells.size(); ++j) {
            Block* b = cells[j];
            if (i == j || waiting[j]) {
                continue;
            }
            searched = true;
            if (!SearchPath(a, b, open[i] && open[j], turns)) {
                a->findUnavailableBlockList.emplace_back(b);
                continue;
            }
            a->findAvailableBlockList.emplace_back(b);
            if (pictures[i] == pictures[j] && !paired[i] && !paired[j]) {
                removablePairBlocks.emplace_back(a, b);
                paired[i] = paired[j] = 1;
            }
        }
    }
    FinishCount(true, searched, turns);
}

void Board::UpdateRemovableBlocks() {
    RefreshCellValues();
    removablePairBlocks.clear();
    const std::vector<Block*> cells = LiveClearPossibleBlocks();
    const std::vector<std::int32_t> pictures = PicturesOf(cells);
    const std::vector<std::uint8_t> open = OpenCellsOf(cells);
    std::vector<std::uint8_t> paired(cells.size());
    Turns turns;
    bool searched = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Block* a = cells[i];
        if ((IsNumberBlock(a) && !a->isActive) || paired[i]) {
            continue;
        }
        for (std::size_t j = 0; j < cells.size(); ++j) {
            if (i == j || pictures[i] != pictures[j] || paired[j]) {
                continue;
            }
            searched = true;
            if (SearchPath(a, cells[j], open[i] && open[j], turns)) {
                removablePairBlocks.emplace_back(a, cells[j]);
                paired[i] = paired[j] = 1;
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
    TraceCount(*this, full);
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
    TraceHint(pair, false);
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
    TraceHint(*hintPairBlock, true);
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
