/*
 * Decides whether two cells can be joined by at most three straight legs through empty cells, and
 * records where the path turns. FindPath tries the straight line first, then four pairs of leg and
 * turn directions, handing each to ScanWithTurn with a lambda that scans sideways from a corner.
 * All of this rests on ScanCells, which reports the cell where a scan stopped; a path is found
 * when that cell is the end itself.
 */
#include "rules/PathSearch.h"

#include <utility>

namespace velmora::rules {

int EdgeOf(const Grid& grid, Direction direction) {
    switch (direction) {
        case Direction::Left:
        case Direction::Up:
            return 0;
        case Direction::Right:
            return grid.width() - 1;
        case Direction::Down:
            return grid.height() - 1;
    }
    return 0;
}

int ScanCells(const Grid& grid, Direction direction, int x, int y, int bound) {
    const bool horizontal = IsHorizontal(direction);
    const int step = StepOf(direction);
    // Going left from x = 5 to bound 2 gives (2 - 5) * -1 + 1 = 4 cells, and from x = 1 it gives
    // 0. The test below comes before any index is used, so a start just off the grid reads
    // nothing.
    const int count = ((horizontal ? bound - x : bound - y) * step) + 1;
    if (count <= 0) {
        return Grid::kNone;
    }
    // Rows lie one after another in the values, so a vertical step moves the index by a whole row:
    // -10 for Up in a grid 10 wide.
    const int stride = horizontal ? step : step * grid.width();
    int index = grid.IndexOf(x, y);
    const std::int32_t* values = grid.values().data();
    for (int i = 0; i < count; ++i, index += stride) {
        if (values[index] != 0) {
            return index;
        }
    }
    // The loop has already stepped past the last cell, so one stride back gives the cell at the
    // bound.
    return index - stride;
}

// The scan begins one step past start, whose own block would otherwise stop it, and includes end.
// Direct neighbours therefore look at one cell, end itself. The same cell given twice leaves a
// count of 0 and answers kNone.
int StraightCell(const Grid& grid, int start, int end) {
    const int sx = grid.XOf(start);
    const int sy = grid.YOf(start);
    const int ex = grid.XOf(end);
    const int ey = grid.YOf(end);
    if (sx == ex) {
        return ey < sy ? ScanCells(grid, Direction::Up, sx, sy - 1, ey)
                       : ScanCells(grid, Direction::Down, sx, sy + 1, ey);
    }
    if (sy == ey) {
        return ex < sx ? ScanCells(grid, Direction::Left, sx - 1, sy, ex)
                       : ScanCells(grid, Direction::Right, sx + 1, sy, ex);
    }
    return start;
}

bool FindPath(const Grid& grid, int start, int end, bool endsOpen, Turns& turns) {
    turns.count = 0;
    if (StraightCell(grid, start, end) == end) {
        return true;
    }
    // Without an empty neighbour at both ends every attempt stops at its first cell.
    if (!endsOpen) {
        return false;
    }
    const int sx = grid.XOf(start);
    const int sy = grid.YOf(start);
    const int ex = grid.XOf(end);
    const int ey = grid.YOf(end);
    const bool left = ex < sx;
    const bool lower = ey > sy;
    const Direction across = left ? Direction::Left : Direction::Right;
    const Direction away = left ? Direction::Right : Direction::Left;
    const Direction toward = lower ? Direction::Down : Direction::Up;
    const Direction upright = lower ? Direction::Up : Direction::Down;
    // The order decides which path is found when several exist. For an end to the right and below
    // it is right then down, down then right, up then right, left then down. In one row, toward is
    // Up and upright is Down, so both detours around a blocked line are still tried.
    const std::array<std::pair<Direction, Direction>, 4> attempts{{
        {across, toward},
        {toward, across},
        {upright, across},
        {away, toward},
    }};
    // Named copies, not structured bindings: the browser build's compiler (clang 14) cannot capture
    // bindings in a lambda.
    for (const auto& attempt : attempts) {
        const Direction leg = attempt.first;
        const Direction turn = attempt.second;
        const bool horizontal = IsHorizontal(leg);
        const int turnStep = StepOf(turn);
        // A copy, as clang 14 (which scripts/tidy parses with) cannot capture a structured binding.
        const auto along = turn;
        // The turn goes from the corner's neighbour up to the end's row or column.
        auto turnScan = [&grid, horizontal, turnStep, ex, ey, along](int, int cx, int cy) {
            return horizontal ? ScanCells(grid, along, cx, cy + turnStep, ey)
                              : ScanCells(grid, along, cx + turnStep, cy, ex);
        };
        // The leg starts beside start, as start is occupied. At the grid edge this lies one beyond
        // the bound, so ScanWithTurn looks at no cell and the attempt fails.
        const int x = sx + (horizontal ? StepOf(leg) : 0);
        const int y = sy + (horizontal ? 0 : StepOf(leg));
        turns.count = 0;
        // The answer may also be a blocking cell, kNone or the last turn's stop, so only equality
        // with end means success.
        if (ScanWithTurn(grid, leg, x, y, EdgeOf(grid, leg), end, turnScan, turns) == end) {
            return true;
        }
    }
    turns.count = 0;
    return false;
}

bool FindPath(const Grid& grid, int start, int end, Turns& turns) {
    return FindPath(grid, start, end, grid.HasEmptyNeighbour(start) && grid.HasEmptyNeighbour(end),
                    turns);
}

}  // namespace velmora::rules
