/*
 * Connects the board's Block pointers with the rule core's searches, which work on plain cell
 * indices. A search turns its blocks into indices with IndexOf, runs on state_ or its grid, and
 * turns the answer back with CellAt. The directional forms differ in where the scan starts, where
 * it ends and whether a turn function is given; they lead to Scan, which checks the range for
 * them. FindBlocks and the scans with a turn function share wayPoints, so a later search can
 * replace the path of an earlier one.
 */
#include "board/Board.h"
#include "cells/Block.h"

namespace velmora {

using rules::Direction;

namespace {

// The board's way points as a queue of the core's scans.
struct WayPointQueue {
    // Held by reference, so a scan edits the board's own wayPoints while it runs.
    Board& board;
    void Push(int cell) { board.wayPoints.emplace_back(board.CellAt(cell)); }
    void PopOldest() { board.wayPoints.pop_front(); }
};

}  // namespace

// Null for a position outside the stored cells. The limits come from blocks itself, not from
// SIZE_X and SIZE_Y, so a column that is short or not there yet is handled too.
Block* Board::BlockAt(std::int32_t column, std::int32_t row) const {
    if (column < 0 || row < 0 || static_cast<std::size_t>(column) >= blocks.size()) {
        return nullptr;
    }
    const auto& cells = blocks[static_cast<std::size_t>(column)];
    return static_cast<std::size_t>(row) < cells.size() ? cells[static_cast<std::size_t>(row)].get()
                                                        : nullptr;
}

// Cells are numbered row by row: on a board 10 wide, index 23 is column 23 % 10 = 3, row 23 / 10 =
// 2. The range check also keeps the modulo from dividing by zero, as a board of width 0 rejects
// every index.
Block* Board::CellAt(int index) const {
    if (index < 0 || index >= SIZE_X * SIZE_Y) {
        return nullptr;
    }
    return BlockAt(index % SIZE_X, index / SIZE_X);
}

// The inverse of CellAt: column 3, row 2 on a board 10 wide gives 3 + 2 * 10 = 23. It does not
// check that the block's position lies on the grid, so a caller unsure of that must check first,
// as the turn in Scan does.
int Board::IndexOf(const Block* block) const {
    return block ? block->indexX + block->indexY * SIZE_X : rules::Grid::kNone;
}

// shapeNum is a copy of the state's value, so this has to run for a cell after the state changes
// it.
void Board::ShowValue(int cell) {
    if (Block* block = CellAt(cell)) {
        block->shapeNum = state_.ValueAt(cell);
    }
}

void Board::StoreWayPoints(const rules::Turns& turns) {
    wayPoints.clear();
    for (int i = 0; i < turns.count; ++i) {
        wayPoints.emplace_back(CellAt(turns.cells[static_cast<std::size_t>(i)]));
    }
}

bool Board::FindBlocks(Block* startBlock, Block* endBlock,
                       const FindSuccessFunc& onFindSuccessFunc) {
    // Cleared before the null check, so a failed search leaves no earlier path behind.
    wayPoints.clear();
    if (!startBlock || !endBlock) {
        return false;
    }
    rules::Turns turns;
    if (!state_.FindPath(IndexOf(startBlock), IndexOf(endBlock), turns)) {
        return false;
    }
    StoreWayPoints(turns);
    // Called after the way points are stored, so the callback can read the path.
    if (onFindSuccessFunc) {
        onFindSuccessFunc(startBlock, endBlock);
    }
    return true;
}

bool Board::FindBlocks(Block* startBlock, Block* endBlock) {
    return FindBlocks(startBlock, endBlock, nullptr);
}

// With either cell missing the start comes back as it is, which is null when the start is the
// missing one.
Block* Board::FindStraightBlocks(Block* startBlock, Block* endBlock) {
    if (!startBlock || !endBlock) {
        return startBlock;
    }
    return CellAt(rules::StraightCell(state_.grid(), IndexOf(startBlock), IndexOf(endBlock)));
}

// Every public scan form comes here and runs the core's scan, with the caller's turn function
// and the board's way points.
Block* Board::Scan(Direction direction, int x, int y, int bound, Block* target,
                   const TurnFunc* onFindBlocksFunc) {
    const bool horizontal = rules::IsHorizontal(direction);
    const int step = rules::StepOf(direction);
    // Cells from the start to bound, both included: leftwards from x 5 to bound 2 gives (2 - 5) *
    // -1 + 1 = 4. A bound behind the start gives 0 or less, as rightwards from 5 to 4, and is
    // turned away below.
    const int count = ((horizontal ? bound - x : bound - y) * step) + 1;
    const rules::Grid& grid = state_.grid();
    // fixed is the coordinate the scan keeps and moving the one it steps along, so a row scan
    // checks y against the height and x against the width.
    const int fixed = horizontal ? y : x;
    const int fixedSize = horizontal ? grid.height() : grid.width();
    const int moving = horizontal ? x : y;
    const int movingSize = horizontal ? grid.width() : grid.height();
    if (fixed < 0 || fixed >= fixedSize || count <= 0 || moving < 0 || moving >= movingSize ||
        bound < 0 || bound >= movingSize) {
        return nullptr;
    }
    // A null pointer and an empty function both mean a plain scan, which leaves wayPoints alone.
    if (!onFindBlocksFunc || !*onFindBlocksFunc) {
        return CellAt(rules::ScanCells(grid, direction, x, y, bound));
    }
    // A turn leaves at right angles, so its limit is the target's other coordinate: a row scan
    // towards column 7, row 4 passes 4.
    const int turnBound = target ? (horizontal ? target->indexY : target->indexX) : 0;
    auto turn = [this, &grid, onFindBlocksFunc, turnBound, target](int corner, int, int) {
        const Block* r = (*onFindBlocksFunc)(CellAt(corner), turnBound, target);
        // A block off the grid counts as nothing found, because its index could name another cell:
        // column 10, row 0 on a board 10 wide would become 10, the first cell of row 1.
        return r && grid.Inside(r->indexX, r->indexY) ? IndexOf(r) : rules::Grid::kNone;
    };
    WayPointQueue queue{*this};
    // A target that is not alive is passed on as none, though its position has still set
    // turnBound.
    const int targetCell = IsAlive(target) ? IndexOf(target) : rules::Grid::kNone;
    return CellAt(rules::ScanWithTurn(grid, direction, x, y, bound, targetCell, turn, queue));
}

// Steps off the start cell first, so the start cannot stop its own scan. From column 9 of a board
// 10 wide, a step right gives 10, which Scan rejects with null.
Block* Board::ScanFromNeighbour(Direction direction, Block* start, int bound, Block* target,
                                const TurnFunc* onFindBlocksFunc) {
    if (!start) {
        return nullptr;
    }
    const bool horizontal = rules::IsHorizontal(direction);
    const int x = start->indexX + (horizontal ? rules::StepOf(direction) : 0);
    const int y = start->indexY + (horizontal ? 0 : rules::StepOf(direction));
    return Scan(direction, x, y, bound, target, onFindBlocksFunc);
}

// On a board 10 wide and 8 high this is 9 for Right, 7 for Down and 0 for Left and Up.
int Board::EdgeOf(Direction direction) const {
    return direction == Direction::Right  ? SIZE_X - 1
           : direction == Direction::Down ? SIZE_Y - 1
                                          : 0;
}

// In all four directions, the forms that take a start Block begin beside it, while those that take
// x and y begin on that very cell. Where no end is given, the scan may run to the board's edge.
Block* Board::FindLeftBlocks(Block* s, Block* t, const TurnFunc& f) {
    return ScanFromNeighbour(Direction::Left, s, EdgeOf(Direction::Left), t, &f);
}
Block* Board::FindLeftBlocks(Block* s, std::int32_t endX, Block* t) {
    return ScanFromNeighbour(Direction::Left, s, endX, t, nullptr);
}
Block* Board::FindLeftBlocks(std::int32_t x, std::int32_t y, std::int32_t endX, Block* t) {
    return Scan(Direction::Left, x, y, endX, t, nullptr);
}
Block* Board::FindLeftBlocks(std::int32_t x, std::int32_t y, Block* t, const TurnFunc& f) {
    return Scan(Direction::Left, x, y, EdgeOf(Direction::Left), t, &f);
}
Block* Board::FindLeftBlocks(std::int32_t x, std::int32_t y, std::int32_t endX, Block* t,
                             const TurnFunc& f) {
    return Scan(Direction::Left, x, y, endX, t, &f);
}
Block* Board::FindRightBlocks(Block* s, Block* t, const TurnFunc& f) {
    return ScanFromNeighbour(Direction::Right, s, EdgeOf(Direction::Right), t, &f);
}
Block* Board::FindRightBlocks(Block* s, std::int32_t endX, Block* t) {
    return ScanFromNeighbour(Direction::Right, s, endX, t, nullptr);
}
Block* Board::FindRightBlocks(std::int32_t x, std::int32_t y, std::int32_t endX, Block* t) {
    return Scan(Direction::Right, x, y, endX, t, nullptr);
}
Block* Board::FindRightBlocks(std::int32_t x, std::int32_t y, Block* t, const TurnFunc& f) {
    return Scan(Direction::Right, x, y, EdgeOf(Direction::Right), t, &f);
}
Block* Board::FindRightBlocks(std::int32_t x, std::int32_t y, std::int32_t endX, Block* t,
                              const TurnFunc& f) {
    return Scan(Direction::Right, x, y, endX, t, &f);
}
Block* Board::FindUpBlocks(Block* s, Block* t, const TurnFunc& f) {
    return ScanFromNeighbour(Direction::Up, s, EdgeOf(Direction::Up), t, &f);
}
// endX is a row here, as the scan moves along y; the same holds for FindDownBlocks.
Block* Board::FindUpBlocks(Block* s, std::int32_t endX, Block* t) {
    return ScanFromNeighbour(Direction::Up, s, endX, t, nullptr);
}
Block* Board::FindUpBlocks(std::int32_t x, std::int32_t y, std::int32_t endY, Block* t) {
    return Scan(Direction::Up, x, y, endY, t, nullptr);
}
Block* Board::FindUpBlocks(std::int32_t x, std::int32_t y, Block* t, const TurnFunc& f) {
    return Scan(Direction::Up, x, y, EdgeOf(Direction::Up), t, &f);
}
Block* Board::FindUpBlocks(std::int32_t x, std::int32_t y, std::int32_t endY, Block* t,
                           const TurnFunc& f) {
    return Scan(Direction::Up, x, y, endY, t, &f);
}
Block* Board::FindDownBlocks(Block* s, Block* t, const TurnFunc& f) {
    return ScanFromNeighbour(Direction::Down, s, EdgeOf(Direction::Down), t, &f);
}
Block* Board::FindDownBlocks(Block* s, std::int32_t endX, Block* t) {
    return ScanFromNeighbour(Direction::Down, s, endX, t, nullptr);
}
Block* Board::FindDownBlocks(std::int32_t x, std::int32_t y, std::int32_t endY, Block* t) {
    return Scan(Direction::Down, x, y, endY, t, nullptr);
}
Block* Board::FindDownBlocks(std::int32_t x, std::int32_t y, Block* t, const TurnFunc& f) {
    return Scan(Direction::Down, x, y, EdgeOf(Direction::Down), t, &f);
}
Block* Board::FindDownBlocks(std::int32_t x, std::int32_t y, std::int32_t endY, Block* t,
                             const TurnFunc& f) {
    return Scan(Direction::Down, x, y, endY, t, &f);
}

}  // namespace velmora
