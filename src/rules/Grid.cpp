/*
 * Builds the grid the rules work on from a stage map, and picks the scale a board is drawn at.
 * AroundMap and GridSize must agree on the borders: each open side adds one line, and an open left
 * or top side also shifts the map by one cell.
 */
#include "rules/Grid.h"

#include <algorithm>
#include <iterator>

namespace velmora::rules {

Grid Grid::AroundMap(const std::vector<std::vector<std::int32_t>>& columns, int areaX, int areaY,
                     Walls walls) {
    const auto [width, height] = GridSize(areaX, areaY, walls);
    Grid grid(width, height);
    const int ox = walls.left ? 0 : 1;
    const int oy = walls.top ? 0 : 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int mx = x - ox;
            const int my = y - oy;
            // Columns may be fewer or shorter than the area; cells without a map value keep the 0
            // they were built with, as the border does.
            if (mx >= 0 && mx < static_cast<int>(columns.size()) && my >= 0 &&
                my < static_cast<int>(columns[static_cast<std::size_t>(mx)].size())) {
                grid[grid.IndexOf(x, y)] =
                    columns[static_cast<std::size_t>(mx)][static_cast<std::size_t>(my)];
            }
        }
    }
    return grid;
}

bool Grid::HasEmptyNeighbour(int index) const {
    const int x = XOf(index);
    const int y = YOf(index);
    // IsEmpty is false outside the grid, so cells at the edge need no test of their own.
    return IsEmpty(x - 1, y) || IsEmpty(x + 1, y) || IsEmpty(x, y - 1) || IsEmpty(x, y + 1);
}

std::pair<int, int> GridSize(int areaX, int areaY, Walls walls) {
    return {areaX + (walls.left ? 0 : 1) + (walls.right ? 0 : 1),
            areaY + (walls.top ? 0 : 1) + (walls.bottom ? 0 : 1)};
}

float BoardScale(int x, int y) {
    static constexpr float kScales[] = {2.0f,  1.8f,  1.7f,  1.5f, 1.37f,
                                        1.24f, 1.15f, 1.07f, 1.0f, 0.95f};
    constexpr int kNarrowest = 3;
    static_assert(std::size(kScales) == kWidestScaledGrid - kNarrowest + 1);
    // A grid of 8 by 11 keeps n = 8 and scale 1.24; at 8 by 12 the height takes over with n = 9
    // and 1.15.
    int n = x + kExtraRowsBeforeHeightScales < y ? y - kExtraRowsBeforeHeightScales : x;
    n = std::clamp(n, kNarrowest, kWidestScaledGrid);
    return kScales[n - kNarrowest];
}

}  // namespace velmora::rules
