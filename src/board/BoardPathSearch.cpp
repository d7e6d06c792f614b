/*
 * Connects the board's cells to the path search core, which works on a grid of values and on cell
 * indices. A search copies the cells' values into grid_, lets the core work on indices and turns
 * the answer back into a cell with CellAt, so both sides must agree on column + row * SIZE_X.
 * FindBlocks looks for a whole path and leaves its turns in wayPoints. The directional forms all
 * lead to Scan, which checks the bounds and, given a turn function, lets the core queue way points
 * as it goes.
 */
#include "board/Board.h"
#include "cells/Block.h"

namespace velmora {

using rules::Direction;

namespace {

// The board's way points as a queue of the core's scans.
struct WayPointQueue {
    Board& board;
    void Push(int cell) { board.wayPoints.emplace_back(board.CellAt(cell)); }
    void PopOldest() { board.wayPoints.pop_front(); }
};

}  // namespace

// Measures against blocks itself, not SIZE_X and SIZE_Y, so it also answers null while the grid is
// not built yet. Negative positions are refused before the casts, which would make them huge.
Block* Board::BlockAt(std::int32_t column, std::int32_t row) const {
    if (column < 0 || row < 0 || static_cast<std::size_t>(column) >= blocks.size()) {
        return nullptr;
    }
    const auto& cells = blocks[static_cast<std::size_t>(column)];
    return static_cast<std::size_t>(row) < cells.size() ? cells[static_cast<std::size_t>(row)].get()
                                                        : nullptr;
}

// Undoes IndexOf: with SIZE_X 10, index 37 is column 7 of row 3. An empty grid refuses the index
// before the division by SIZE_X.
Block* Board::CellAt(int index) const {
    if (index < 0 || index >= SIZE_X * SIZE_Y) {
        return nullptr;
    }
    return BlockAt(index % SIZE_X, index / SIZE_X);
}

// The block must not be null and its column must lie inside the grid, or the index names another
// cell: in a grid 10 wide, column 10 of row 3 gives 40, which is column 0 of row 4.
int Board::IndexOf(const Block* block) const {
    return block->indexX + block->indexY * SIZE_X;
}

void Board::RefreshCellValues() {
    if (grid_.width() != SIZE_X || grid_.height() != SIZE_Y) {
        grid_ = rules::Grid(SIZE_X, SIZE_Y);
    }
    for (int r = 0; r < SIZE_Y; ++r) {
        for (int c = 0; c < SIZE_X; ++c) {
            const Block* cell = BlockAt(c, r);
            grid_[grid_.IndexOf(c, r)] = cell ? cell->shapeNum : 0;
        }
    }
}

// Has to run before the next RefreshCellValues, which would overwrite the exchanged values with
// the cells' old ones. Only shapeNum is written, without going through SetBlock.
void Board::CopyValuesToBlocks() {
    for (int r = 0; r < SIZE_Y; ++r) {
        for (int c = 0; c < SIZE_X; ++c) {
            if (Block* cell = BlockAt(c, r)) {
                cell->shapeNum = grid_[grid_.IndexOf(c, r)];
            }
        }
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
    // Cleared ahead of the early returns, so a failed search leaves no way points of an older path
    // behind.
    wayPoints.clear();
    if (!startBlock || !endBlock) {
        return false;
    }
    RefreshCellValues();
    rules::Turns turns;
    if (!rules::FindPath(grid_, IndexOf(startBlock), IndexOf(endBlock), turns)) {
        return false;
    }
    StoreWayPoints(turns);
    // Runs after the way points are stored, so the callback can read the path.
    if (onFindSuccessFunc) {
        onFindSuccessFunc(startBlock, endBlock);
    }
    return true;
}

bool Board::FindBlocks(Block* startBlock, Block* endBlock) {
    return FindBlocks(startBlock, endBlock, nullptr);
}

Block* Board::FindStraightBlocks(Block* startBlock, Block* endBlock) {
    if (!startBlock || !endBlock) {
        return startBlock;
    }
    RefreshCellValues();
    return CellAt(rules::StraightCell(grid_, IndexOf(startBlock), IndexOf(endBlock)));
}

// Every public scan form comes here and runs the core's scan, with the caller's turn function
// and the board's way points.
Block* Board::Scan(Direction direction, int x, int y, int bound, Block* target,
                   const TurnFunc* onFindBlocksFunc) {
    const bool horizontal = rules::IsHorizontal(direction);
    const int step = rules::StepOf(direction);
    // Number of cells from the start to the bound, both included: leftwards from column 5 to 2
    // gives (2 - 5) * -1 + 1 = 4. A bound behind the start gives zero or less, which is refused
    // below.
    const int count = ((horizontal ? bound - x : bound - y) * step) + 1;
    const int fixed = horizontal ? y : x;
    const int fixedSize = horizontal ? SIZE_Y : SIZE_X;
    const int moving = horizontal ? x : y;
    const int movingSize = horizontal ? SIZE_X : SIZE_Y;
    if (fixed < 0 || fixed >= fixedSize || count <= 0 || moving < 0 || moving >= movingSize ||
        bound < 0 || bound >= movingSize) {
        return nullptr;
    }
    RefreshCellValues();
    if (!onFindBlocksFunc || !*onFindBlocksFunc) {
        return CellAt(rules::ScanCells(grid_, direction, x, y, bound));
    }
    // A turn leaves at a right angle, so its bound is the target's row for a horizontal leg and
    // its column for a vertical one. With the target at column 6, row 2, a scan to the right
    // passes 2.
    const int turnBound = target ? (horizontal ? target->indexY : target->indexX) : 0;
    auto turn = [this, onFindBlocksFunc, turnBound, target](int corner, int, int) {
        const Block* r = (*onFindBlocksFunc)(CellAt(corner), turnBound, target);
        // Inside comes first because IndexOf of a position beyond the grid could name a different
        // cell.
        return r && grid_.Inside(r->indexX, r->indexY) ? IndexOf(r) : rules::Grid::kNone;
    };
    WayPointQueue queue{*this};
    const int targetCell = IsAlive(target) ? IndexOf(target) : rules::Grid::kNone;
    return CellAt(rules::ScanWithTurn(grid_, direction, x, y, bound, targetCell, turn, queue));
}

// Begins one step past the start cell, so that cell itself is not scanned. Leftwards from column 0
// this gives x = -1, which Scan answers with null.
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

int Board::EdgeOf(Direction direction) const {
    return direction == Direction::Right  ? SIZE_X - 1
           : direction == Direction::Down ? SIZE_Y - 1
                                          : 0;
}

Block* Board::FindLeftBlocks(Block* s, Block* t, const TurnFunc& f) {
    return ScanFromNeighbour(Direction::Left, s, EdgeOf(Direction::Left), t, &f);
}
Block* Board::FindLeftBlocks(Block* s, std::int32_t endX, Block* t) {
    return ScanFromNeighbour(Direction::Left, s, endX, t, nullptr);
}
// The coordinates name the first cell scanned, unlike the forms with a start cell, which begin at
// its neighbour.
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
// endX is a row here, since Scan measures vertical directions in y. The signature fits TurnFunc,
// so this form can serve as the turn of a horizontal scan.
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
// endY limits only this leg; the bound handed to f is still the target's column.
Block* Board::FindDownBlocks(std::int32_t x, std::int32_t y, std::int32_t endY, Block* t,
                             const TurnFunc& f) {
    return Scan(Direction::Down, x, y, endY, t, &f);
}

}  // namespace velmora
