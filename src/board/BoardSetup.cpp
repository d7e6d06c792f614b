#include "board/Board.h"
#include "board/BoardEvents.h"
#include "cells/Block.h"
#include "platform/core/Node.h"

namespace velmora {

SequenceHandle Board::Create(Stage newStage) {
    stage = std::move(newStage);
    mapInfo = stage.MapConverted;
    return StartSequence(Create(stage.X, stage.Y));
}

void Board::Reset(std::int32_t sizeX, std::int32_t sizeY) {
    StartSequence(Create(sizeX, sizeY));
}

// Builds the board face down: level control deals the final pictures where nobody sees them.
Sequence Board::Create(std::int32_t sizeX, std::int32_t sizeY) {
    ApplyBoardGeometry(sizeX, sizeY);
    co_await Clear();
    ShuffleBlockShapeList();
    CreateBlocks();
    UpdateNumberBlocks();
    SetFlipBackBlocks(false);
    co_await ControlLevel(nullptr);
    UpdateQuestionBlocks();
    BoardEvents::Shared().deal.Invoke(*this);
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
