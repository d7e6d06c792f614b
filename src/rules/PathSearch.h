#pragma once

#include <array>

#include "rules/Grid.h"

namespace velmora::rules {

enum class Direction { Left, Right, Up, Down };

constexpr bool IsHorizontal(Direction direction) {
    return direction == Direction::Left || direction == Direction::Right;
}
constexpr int StepOf(Direction direction) {
    return direction == Direction::Left || direction == Direction::Up ? -1 : 1;
}
// The last column or row a scan in this direction can look at.
int EdgeOf(const Grid& grid, Direction direction);

// The turning cells of a path, oldest first; a way-point queue for the scans that keeps at most
// the two cells one turning leg can leave in it.
struct Turns {
    std::array<int, 2> cells{};
    int count = 0;

    void Push(int cell) { cells[static_cast<std::size_t>(count++)] = cell; }
    void PopOldest() {
        cells[0] = cells[1];
        --count;
    }
};

// Looks at the cells from (x, y) to the bound inclusive, one step at a time: the first occupied
// cell stops it, else the last one looked at is the answer. A start beyond the bound looks at
// nothing and answers kNone.
int ScanCells(const Grid& grid, Direction direction, int x, int y, int bound);

// The cell where a straight line from start toward end stops: end itself when the line is
// clear, start when the two are not in one row or column.
int StraightCell(const Grid& grid, int start, int end);

// A first leg from (x, y) to the bound. From each of its empty cells it tries to turn toward the
// target: turn(corner, x, y) is the cell where the turning scan stopped, or kNone when there is no
// room to turn. A turn that stops on the target is a path with one turn; one that stops on an
// empty cell in line with the target goes on straight from there. The corner, and the second
// turning cell, go into the queue while they are tried and stay there on success. Returns the
// target on success, the cell that blocked the leg, or the last turning answer.
template <class Turn, class Queue>
int ScanWithTurn(const Grid& grid, Direction leg, int x, int y, int bound, int target, Turn&& turn,
                 Queue& wayPoints) {
    const bool horizontal = IsHorizontal(leg);
    const int step = StepOf(leg);
    const int count = ((horizontal ? bound - x : bound - y) * step) + 1;
    int last = Grid::kNone;
    for (int i = 0; i < count; ++i, horizontal ? x += step : y += step) {
        const int corner = grid.IndexOf(x, y);
        if (grid[corner] != 0) {
            return corner;
        }
        wayPoints.Push(corner);
        const int r = turn(corner, x, y);
        if (r == Grid::kNone) {
            wayPoints.PopOldest();
            return Grid::kNone;
        }
        last = r;
        if (r == target) {
            return r;
        }
        if (grid[r] != 0) {
            wayPoints.PopOldest();
            continue;
        }
        wayPoints.Push(r);
        if (target != Grid::kNone && StraightCell(grid, r, target) == target) {
            return target;
        }
        wayPoints.PopOldest();
        wayPoints.PopOldest();
    }
    return last;
}

// The connection rule: whether a path of at most three straight legs through empty cells joins
// start and end, and its turning cells. The path taken is the straight one, else the first of
// four attempts ordered by where end lies (a first leg across toward end, one along toward it,
// one away along, one away across), and within an attempt the corner nearest the start.
// endsOpen: both cells have an empty neighbour, which any path with a turn needs; callers that
// search from one cell many times work it out once.
bool FindPath(const Grid& grid, int start, int end, bool endsOpen, Turns& turns);
bool FindPath(const Grid& grid, int start, int end, Turns& turns);

}  // namespace velmora::rules
