#include "board/Board.h"
#include "cells/Block.h"
#include "cells/ConnectedLine.h"
#include "cells/WayPointLine.h"
#include "platform/core/Node.h"

namespace velmora {

rules::BoardState::Snapshot Board::TakeSnapshot() const {
    return state_.TakeSnapshot();
}

// Only cells still to clear in the snapshot are touched. Those blank in it are blank now too (a
// match only removes, a shuffle only exchanges pictures), so a cleared cell's burst plays on
// undisturbed; stones never change and keep their own face.
void Board::RestoreSnapshot(const rules::BoardState::Snapshot& snapshot) {
    DropHintAndSelection();
    StopDrawnLines();
    state_.Restore(snapshot);
    for (std::size_t index = 0; index < snapshot.values.size(); ++index) {
        const int cell = static_cast<int>(index);
        Block* block = CellAt(cell);
        if (IsAlive(block) && IsClearableValue(snapshot.values[index])) {
            block->Restore(state_.ValueAt(cell), !state_.Waiting(cell));
        }
    }
    UpdateNumberBlocks();
    UpdateRemovableBlocks();
}

bool Board::Undo() {
    if (undoSteps_.empty() || !isAvailableTouch) {
        return false;
    }
    const rules::BoardState::Snapshot snapshot = std::move(undoSteps_.back());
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
