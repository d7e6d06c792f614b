#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace velmora::rules {

// The sides of a playing area that a wall closes; every open side gets one empty row or column
// around the area, so that paths can run round the outside there.
struct Walls {
    bool top = true;
    bool left = true;
    bool bottom = true;
    bool right = true;
};

// The board's cell values, row by row from the top, as the rules see them: 0 is empty and lets
// a path through, anything else stops one. Cells are named by their index, x + y * width.
class Grid {
  public:
    static constexpr int kNone = -1;

    Grid() = default;
    Grid(int width, int height) : width_(width), height_(height), values_(CellCount(), 0) {}

    // The grid around a map given by columns ([x][y], as the stage records hold it), with an
    // empty border row or column on every open side.
    static Grid AroundMap(const std::vector<std::vector<std::int32_t>>& columns, int areaX,
                          int areaY, Walls walls);

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t CellCount() const {
        return static_cast<std::size_t>(width_ > 0 && height_ > 0 ? width_ * height_ : 0);
    }
    int IndexOf(int x, int y) const { return x + y * width_; }
    int XOf(int index) const { return index % width_; }
    int YOf(int index) const { return index / width_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    std::int32_t operator[](int index) const { return values_[static_cast<std::size_t>(index)]; }
    std::int32_t& operator[](int index) { return values_[static_cast<std::size_t>(index)]; }
    bool IsEmpty(int x, int y) const { return Inside(x, y) && (*this)[IndexOf(x, y)] == 0; }
    // Whether a path can leave or enter the cell other than to a neighbour.
    bool HasEmptyNeighbour(int index) const;
    const std::vector<std::int32_t>& values() const { return values_; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::int32_t> values_;
};

// The grid size for a playing area of areaX by areaY cells.
std::pair<int, int> GridSize(int areaX, int areaY, Walls walls);

// The scale table runs from grids 3 to this wide; a grid may be this many rows taller than wide
// before its height picks the scale.
inline constexpr int kWidestScaledGrid = 12;
inline constexpr int kExtraRowsBeforeHeightScales = 3;
// The drawing scale of a board of x by y cells: the width decides unless the grid is more than
// three rows taller than wide, then the height less three does.
float BoardScale(int x, int y);

}  // namespace velmora::rules
