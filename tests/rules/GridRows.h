#pragma once

#include <cstdint>
#include <vector>

#include "rules/Grid.h"
#include "rules/PairCount.h"

namespace velmora::testing {

// A core grid drawn row by row from the top.
inline rules::Grid GridFromRows(const std::vector<std::vector<int>>& rows) {
    const int height = static_cast<int>(rows.size());
    const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    rules::Grid grid(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            grid[grid.IndexOf(x, y)] =
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        }
    }
    return grid;
}

// Every occupied cell in row order, none of them waiting: what a board of plain pictures counts.
inline rules::CountedCells AllOccupied(const rules::Grid& grid) {
    std::vector<int> cells;
    for (int cell = 0; cell < static_cast<int>(grid.CellCount()); ++cell) {
        if (grid[cell] != 0) {
            cells.push_back(cell);
        }
    }
    return rules::CountedCellsOf(grid, cells, [](int) { return false; });
}

}  // namespace velmora::testing
