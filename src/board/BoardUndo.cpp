#include <algorithm>

#include "board/Board.h"
#include "cells/Block.h"
#include "cells/ConnectedLine.h"
#include "cells/WayPointLine.h"
#include "platform/core/Node.h"

namespace velmora {

namespace {

std::vector<int> IndicesOf(const std::vector<Ref<Block>>& list, const Board& board) {
    std::vector<int> indices;
    indices.reserve(list.size());
    for (const Ref<Block>& cell : list) {
        if (IsAlive(cell.get())) {
            indices.push_back(cell->indexX + cell->indexY * board.SIZE_X);
        }
    }
    return indices;
}

std::vector<Ref<Block>> CellsOf(const std::vector<int>& indices, const Board& board) {
    std::vector<Ref<Block>> cells;
    cells.reserve(indices.size());
    for (int index : indices) {
        if (Block* cell = board.CellAt(index)) {
            cells.emplace_back(cell);
        }
    }
    return cells;
}

}  // namespace

BoardSnapshot Board::TakeSnapshot() const {
    BoardSnapshot snapshot;
    const std::size_t cells = static_cast<std::size_t>(std::max(0, SIZE_X * SIZE_Y));
    snapshot.values.assign(cells, BLANK);
    snapshot.active.assign(cells, true);
    for (std::size_t index = 0; index < cells; ++index) {
        if (const Block* cell = CellAt(static_cast<int>(index)); IsAlive(cell)) {
            snapshot.values[index] = cell->shapeNum;
            snapshot.active[index] = cell->isActive;
        }
    }
    snapshot.clearPossible = IndicesOf(clearPossibleBlocks, *this);
    snapshot.shufflePossible = IndicesOf(shufflePossibleBlocks, *this);
    snapshot.numbers = numberPairBlocks;
    return snapshot;
}

// Only cells still to clear in the snapshot are touched. Those blank in it are blank now too (a
// match only removes, a shuffle only exchanges pictures), so a cleared cell's burst plays on
// undisturbed; stones never change and keep their own face.
void Board::RestoreSnapshot(const BoardSnapshot& snapshot) {
    DropHintAndSelection();
    StopDrawnLines();
    for (std::size_t index = 0; index < snapshot.values.size(); ++index) {
        Block* cell = CellAt(static_cast<int>(index));
        if (IsAlive(cell) && IsClearableValue(snapshot.values[index])) {
            cell->Restore(snapshot.values[index], snapshot.active[index]);
        }
    }
    clearPossibleBlocks = CellsOf(snapshot.clearPossible, *this);
    shufflePossibleBlocks = CellsOf(snapshot.shufflePossible, *this);
    numberPairBlocks = snapshot.numbers;
    UpdateNumberBlocks();
    UpdateRemovableBlocks();
}

bool Board::Undo() {
    if (undoSteps_.empty() || !isAvailableTouch) {
        return false;
    }
    const BoardSnapshot snapshot = std::move(undoSteps_.back());
    undoSteps_.pop_back();
    RestoreSnapshot(snapshot);
    events.Undo(*this);
    return true;
}

// A line still running would hide its two cells when it ends, after they are back.
void Board::StopDrawnLines() {
    if (!wayPointLine) {
        return;
    }
    wayPointLine->ClearLine();
    for (const auto& child : wayPointLine->node()->children()) {
        if (child->GetComponent<ConnectedLine>()) {
            child->Destroy();
        }
    }
}

}  // namespace velmora
