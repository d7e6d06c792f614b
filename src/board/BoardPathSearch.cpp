#include "board/Board.h"

#include "cells/Block.h"

namespace velmora {

Block* Board::BlockAt(std::int32_t column, std::int32_t row) const {
    if (column < 0 || row < 0 || static_cast<std::size_t>(column) >= blocks.size()) {
        return nullptr;
    }
    const auto& cells = blocks[static_cast<std::size_t>(column)];
    return static_cast<std::size_t>(row) < cells.size() ? cells[static_cast<std::size_t>(row)].get()
                                                        : nullptr;
}

void Board::RefreshCellValues() {
    cellValues.resize(static_cast<std::size_t>(SIZE_X * SIZE_Y));
    for (int c = 0; c < SIZE_X; ++c) {
        for (int r = 0; r < SIZE_Y; ++r) {
            const Block* cell = BlockAt(c, r);
            cellValues[static_cast<std::size_t>(c + r * SIZE_X)] = cell ? cell->shapeNum : 0;
        }
    }
}

bool Board::IsEmptyCell(int x, int y) const {
    return x >= 0 && y >= 0 && x < SIZE_X && y < SIZE_Y &&
           cellValues[static_cast<std::size_t>(x + y * SIZE_X)] == 0;
}

bool Board::HasEmptyNeighbour(int x, int y) const {
    return IsEmptyCell(x - 1, y) || IsEmptyCell(x + 1, y) || IsEmptyCell(x, y - 1) ||
           IsEmptyCell(x, y + 1);
}

void Board::StepFrom(Direction direction, int& x, int& y) {
    switch (direction) {
        case Direction::Left:
            --x;
            break;
        case Direction::Right:
            ++x;
            break;
        case Direction::Up:
            --y;
            break;
        case Direction::Down:
            ++y;
            break;
    }
}

int Board::IndexOf(const Block* block) const {
    return block->indexX + block->indexY * SIZE_X;
}

Block* Board::CellAt(int index) const {
    if (index < 0 || index >= SIZE_X * SIZE_Y) {
        return nullptr;
    }
    return BlockAt(index % SIZE_X, index / SIZE_X);
}

int Board::EdgeOf(Direction direction) const {
    switch (direction) {
        case Direction::Left:
        case Direction::Up:
            return 0;
        case Direction::Right:
            return SIZE_X - 1;
        case Direction::Down:
            return SIZE_Y - 1;
    }
    return 0;
}

// Looks at the cells from (x, y) to the bound inclusive; the first occupied one stops it, else
// the last one looked at is the answer. A start beyond the bound looks at nothing.
int Board::ScanCells(Direction direction, int x, int y, int bound) const {
    const bool horizontal = direction == Direction::Left || direction == Direction::Right;
    const int step = direction == Direction::Left || direction == Direction::Up ? -1 : 1;
    const int from = horizontal ? x : y;
    const int count = (bound - from) * step + 1;
    if (count <= 0) {
        return kNone;
    }
    const int stride = horizontal ? step : step * SIZE_X;
    int index = x + y * SIZE_X;
    const std::int32_t* values = cellValues.data();
    for (int i = 0; i < count; ++i, index += stride) {
        if (values[index] != 0) {
            return index;
        }
    }
    return index - stride;
}

int Board::StraightCell(int startX, int startY, int endX, int endY) const {
    if (startX == endX) {
        return endY < startY ? ScanCells(Direction::Up, startX, startY - 1, endY)
                             : ScanCells(Direction::Down, startX, startY + 1, endY);
    }
    if (startY == endY) {
        return endX < startX ? ScanCells(Direction::Left, startX - 1, startY, endX)
                             : ScanCells(Direction::Right, startX + 1, startY, endX);
    }
    return startX + startY * SIZE_X;
}

// A first leg from (x, y) to the bound that tries to turn toward the target from each of its
// empty cells, once straight to the target and once more through the target's row or column.
int Board::ScanWithTurn(Direction direction, int x, int y, int bound, int targetX, int targetY,
                        Direction turn, Turns& turns) const {
    const bool horizontal = direction == Direction::Left || direction == Direction::Right;
    const int step = direction == Direction::Left || direction == Direction::Up ? -1 : 1;
    const int count = ((horizontal ? bound - x : bound - y) * step) + 1;
    const int target = targetX + targetY * SIZE_X;
    const int turnStep = turn == Direction::Left || turn == Direction::Up ? -1 : 1;
    const std::int32_t* values = cellValues.data();
    int last = kNone;
    int cx = x;
    int cy = y;
    for (int i = 0; i < count; ++i) {
        const int corner = cx + cy * SIZE_X;
        if (values[corner] != 0) {
            return corner;
        }
        const int r = horizontal ? ScanCells(turn, cx, cy + turnStep, targetY)
                                 : ScanCells(turn, cx + turnStep, cy, targetX);
        if (r == kNone) {
            return kNone;
        }
        last = r;
        if (r == target) {
            turns.cells[0] = corner;
            turns.count = 1;
            return r;
        }
        // An empty answer is the last cell of the turn, in the target's row or column.
        if (values[r] == 0) {
            const int rx = horizontal ? cx : targetX;
            const int ry = horizontal ? targetY : cy;
            if (StraightCell(rx, ry, targetX, targetY) == target) {
                turns.cells[0] = corner;
                turns.cells[1] = r;
                turns.count = 2;
                return target;
            }
        }
        if (horizontal) {
            cx += step;
        } else {
            cy += step;
        }
    }
    return last;
}

bool Board::SearchPath(const Block* start, const Block* end, bool endsOpen, Turns& turns) const {
    turns.count = 0;
    const int sx = start->indexX;
    const int sy = start->indexY;
    const int target = IndexOf(end);
    if (StraightCell(sx, sy, end->indexX, end->indexY) == target) {
        return true;
    }
    // Any other path leaves the start and enters the end through empty neighbours; without one,
    // every attempt below stops at its first cell.
    if (!endsOpen) {
        return false;
    }
    const bool left = end->indexX < sx;
    const bool lower = end->indexY > sy;
    const Direction across = left ? Direction::Left : Direction::Right;
    const Direction away = left ? Direction::Right : Direction::Left;
    const Direction toward = lower ? Direction::Down : Direction::Up;
    const Direction upright = lower ? Direction::Up : Direction::Down;
    const std::array<std::pair<Direction, Direction>, 4> attempts{{
        {across, toward},
        {toward, across},
        {upright, across},
        {away, toward},
    }};
    for (const auto& [leg, turn] : attempts) {
        int x = sx;
        int y = sy;
        StepFrom(leg, x, y);
        turns.count = 0;
        if (ScanWithTurn(leg, x, y, EdgeOf(leg), end->indexX, end->indexY, turn, turns) == target) {
            return true;
        }
    }
    turns.count = 0;
    return false;
}

void Board::StoreWayPoints(const Turns& turns) {
    wayPoints.clear();
    for (int i = 0; i < turns.count; ++i) {
        wayPoints.emplace_back(CellAt(turns.cells[static_cast<std::size_t>(i)]));
    }
}

bool Board::FindBlocks(Block* startBlock, Block* endBlock,
                       const FindSuccessFunc& onFindSuccessFunc) {
    wayPoints.clear();
    if (!startBlock || !endBlock) {
        return false;
    }
    RefreshCellValues();
    Turns turns;
    const bool endsOpen = HasEmptyNeighbour(startBlock->indexX, startBlock->indexY) &&
                          HasEmptyNeighbour(endBlock->indexX, endBlock->indexY);
    if (!SearchPath(startBlock, endBlock, endsOpen, turns)) {
        return false;
    }
    StoreWayPoints(turns);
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
    return CellAt(
        StraightCell(startBlock->indexX, startBlock->indexY, endBlock->indexX, endBlock->indexY));
}

// The general scan behind the public forms: the same rules as the search above, with any turn
// function, keeping `wayPoints` as it goes.
Block* Board::Scan(Direction direction, int x, int y, int bound, Block* target,
                   const TurnFunc* onFindBlocksFunc) {
    const bool horizontal = direction == Direction::Left || direction == Direction::Right;
    const int step = direction == Direction::Left || direction == Direction::Up ? -1 : 1;
    const int count = ((horizontal ? bound - x : bound - y) * step) + 1;
    const int fixed = horizontal ? y : x;
    const int fixedSize = horizontal ? SIZE_Y : SIZE_X;
    if (fixed < 0 || fixed >= fixedSize) {
        return nullptr;
    }
    const int moving = horizontal ? x : y;
    const int movingSize = horizontal ? SIZE_X : SIZE_Y;
    if (count <= 0 || moving < 0 || moving >= movingSize || bound < 0 || bound >= movingSize) {
        return nullptr;
    }
    if (!onFindBlocksFunc || !*onFindBlocksFunc) {
        RefreshCellValues();
        return CellAt(ScanCells(direction, x, y, bound));
    }
    Block* last = nullptr;
    const int turnBound = target ? (horizontal ? target->indexY : target->indexX) : 0;
    for (int i = 0; i < count; ++i, horizontal ? x += step : y += step) {
        Block* cell = CellAt(x + y * SIZE_X);
        if (!cell || !IsBlankBlock(cell)) {
            return cell;
        }
        wayPoints.emplace_back(cell);
        Block* r = (*onFindBlocksFunc)(cell, turnBound, target);
        if (!r) {
            wayPoints.pop_front();
            return nullptr;
        }
        last = r;
        if (IsSameBlock(r, target)) {
            return r;
        }
        if (!IsBlankBlock(r)) {
            wayPoints.pop_front();
            continue;
        }
        wayPoints.emplace_back(r);
        if (IsSameBlock(FindStraightBlocks(r, target), target)) {
            return target;
        }
        wayPoints.pop_front();
        wayPoints.pop_front();
    }
    return last;
}

Block* Board::ScanFromNeighbour(Direction direction, Block* start, int bound, Block* target,
                                const TurnFunc* onFindBlocksFunc) {
    if (!start) {
        return nullptr;
    }
    int x = start->indexX;
    int y = start->indexY;
    StepFrom(direction, x, y);
    return Scan(direction, x, y, bound, target, onFindBlocksFunc);
}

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
