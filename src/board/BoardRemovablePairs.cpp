/*
 * Keeps the board's removable pairs, hints, number cells and question cells in step with the rule
 * state. Both counts run in state_ and end in FinishCount, which rebuilds removablePairBlocks; the
 * pair queries and Hint read that list, so they are only as fresh as the last rebuild. The
 * selection and the hint live in state_ and are reached through pair views, so a view must be used
 * before its pair is dropped or after it is set.
 */
#include <algorithm>

#include "audio/SoundManager.h"
#include "board/Board.h"
#include "cells/Block.h"
#include "platform/core/Random.h"

namespace velmora {

void Board::AllFindBlocks() {
    state_.FullCount();
    FinishCount(true);
}

void Board::UpdateRemovableBlocks() {
    state_.QuickCount();
    FinishCount(false);
}

void Board::FinishCount(bool full) {
    removablePairBlocks.clear();
    for (const auto& [a, b] : state_.pairs()) {
        removablePairBlocks.emplace_back(CellAt(a), CellAt(b));
    }
    // The way points are those of the last search; a count that searched nothing leaves them.
    const rules::CountResult& result = state_.lastCount();
    if (result.searched) {
        StoreWayPoints(result.lastSearch);
    }
    // The pairs and way points are in place before anyone is told, as the event copies the pairs
    // and the callback receives their number.
    events.Count(*this, full);
    if (onUpdateRemovableBlocks) {
        onUpdateRemovableBlocks(static_cast<std::int32_t>(removablePairBlocks.size()));
    }
}

// Reach numbers cells by their position among the counted ones, so the block's grid index becomes
// a position and each result goes back through counted().cells. A block that is not alive or has
// no position gives an empty list for either question.
std::vector<Block*> Board::ReachListOf(const Block* block, bool reachable) const {
    std::vector<Block*> cells;
    const rules::Reach& reach = state_.reach();
    const int from = IsAlive(block) ? reach.PositionOf(IndexOf(block)) : rules::Grid::kNone;
    if (from == rules::Grid::kNone) {
        return cells;
    }
    const auto position = static_cast<std::size_t>(from);
    for (std::size_t to : reachable ? reach.Reachable(position) : reach.Unreachable(position)) {
        cells.push_back(CellAt(reach.counted().cells[to]));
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

// True when either block is in some pair; it does not tell whether the two can be removed
// together.
bool Board::FindRemovablePairBlocks(const Block* aBlock, const Block* bBlock) const {
    return FindRemovablePairBlocks(aBlock) || FindRemovablePairBlocks(bBlock);
}

void Board::Hint() {
    // Press comes before DropSelection, which empties the pair it reaches through. The selection
    // goes even when there is no pair to hint.
    if (touchedPairBlock) {
        touchedPairBlock->Press(false);
        state_.DropSelection();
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

// pairBlock holds its own cells, so it outlives DropHint even when it was read from hintPairBlock,
// as in ForceHint.
void Board::SelectHintBlocks(PairBlock pairBlock) {
    if (hintPairBlock) {
        hintPairBlock->SetHintEffect(false);
        hintPairBlock->Press(false);
        state_.DropHint();
    }
    state_.SetHint({IndexOf(pairBlock.aBlock.get()), IndexOf(pairBlock.bBlock.get())});
    hintPairBlock->SetHintEffect(true);
}

void Board::ForceHint(Block* aBlock, Block* bBlock) {
    if (touchedPairBlock) {
        touchedPairBlock->Press(false);
        state_.DropSelection();
    }
    // Set before the event so that *hintPairBlock names the forced pair; SelectHintBlocks then
    // drops and sets the same pair again and switches its effect on.
    state_.SetHint({IndexOf(aBlock), IndexOf(bBlock)});
    events.Hint(*this, *hintPairBlock, true);
    SoundManager::instance()->Play(SFX::Hint);
    SelectHintBlocks(*hintPairBlock);
}

// Switches all number pairs off before the one whose turn it is goes on; the other order would
// switch that one off again. With no turn, all stay off.
void Board::UpdateNumberBlocks() {
    for (const rules::NumberTurns::Pair& pair : state_.numbers().pairs()) {
        PairBlock cells = NumberPairBlock(pair);
        cells.SetActive(false);
        cells.SetBlock();
    }
    if (const rules::NumberTurns::Pair* turn = state_.numbers().Turn()) {
        PairBlock cells = NumberPairBlock(*turn);
        cells.SetActive(true);
        cells.SetBlock();
    }
}

PairBlock Board::NumberPairBlock(const rules::NumberTurns::Pair& pair) const {
    return PairBlock(CellAt(pair.first), CellAt(pair.second));
}

void Board::UpdateQuestionBlocks() {
    state_.MarkQuestions();
    for (int cell : state_.questions()) {
        ShowValue(cell);
    }
}

}  // namespace velmora
