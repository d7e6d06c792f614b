#include "board/Board.h"
#include "cells/Block.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "rules/FairDeal.h"

namespace velmora {

SequenceHandle Board::Create(Stage newStage) {
    stage = std::move(newStage);
    mapInfo = stage.MapConverted;
    return StartSetUp(stage.X, stage.Y);
}

void Board::Reset(std::int32_t sizeX, std::int32_t sizeY) {
    StartSetUp(sizeX, sizeY);
}

// Whatever the old board was doing (a shuffle, a flip, an earlier set-up) ends here: left
// running, it would turn or deal cells of the new board.
SequenceHandle Board::StartSetUp(std::int32_t sizeX, std::int32_t sizeY) {
    StopAllSequences();
    undoSteps_.clear();
    isAvailableTouch = false;
    return StartSequence(Create(sizeX, sizeY));
}

// Builds the board face down: level control deals the final pictures where nobody sees them.
// The board stays busy until the set-up ends.
Sequence Board::Create(std::int32_t sizeX, std::int32_t sizeY) {
    ApplyBoardGeometry(sizeX, sizeY);
    co_await Clear();
    ShuffleBlockShapeList();
    CreateBlocks();
    UpdateNumberBlocks();
    FlipAll(false, false);
    co_await ControlLevel(nullptr);
    if (dealUntilClearable) {
        DealUntilClearable();
    }
    UpdateQuestionBlocks();
    events.Deal(*this);
    isAvailableTouch = true;
}

bool Board::ClearsWithoutRedeal() {
    return state_.ClearsWithoutRedeal();
}

// The tries draw on the generators level control uses, so a seeded run deals the same board
// every time; each is one level control without its frames, as nobody sees the cells face down.
void Board::DealUntilClearable() {
    for (int tries = 1; !ClearsWithoutRedeal(); ++tries) {
        if (tries == kClearableDealTries) {
            LogWarning("world " + std::to_string(stage.WorldNo) + " stage " +
                       std::to_string(stage.No) + ": no deal of " +
                       std::to_string(kClearableDealTries) +
                       " clears without a new one; the last is kept");
            return;
        }
        PermuteShufflePossibleBlocks();
        events.Permute(*this);
        AllFindBlocks();
        events.Adjust(*this, AdjustLevel());
    }
}

Sequence Board::Clear() {
    ClearBlockLists();
    co_await NextFrame();
    for (const auto& column : blocks) {
        for (const Ref<Block>& cell : column) {
            if (cell) {
                cell->Destroy();
            }
        }
    }
    co_await NextFrame();
    if (floor) {
        for (std::size_t i = 0; i < floor->ChildCount(); ++i) {
            floor->Child(i)->Destroy();
        }
    }
    co_await NextFrame();
}

void Board::StartGame(std::function<void()> onEnd) {
    SetFlipFrontBlocks(true, std::move(onEnd));
}

}  // namespace velmora
