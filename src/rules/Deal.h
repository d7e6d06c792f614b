#pragma once

#include <array>
#include <cstdint>

#include "rules/Grid.h"

namespace velmora::rules {

// Stages deal pictures 1 to this; two picture cells share each entry of the shape list.
inline constexpr int kPictureCount = 50;
using ShapeList = std::array<std::int32_t, kPictureCount>;

// The value a map cell gets when `dealt` picture cells came before it in row order: picture
// cells go two by two through the shape list (a question cell gets its picture + 1000); other
// values stay. Past 100 picture cells the list starts over, so every picture stays on an even
// number of cells.
std::int32_t DealtValue(std::int32_t mapValue, int dealt, const ShapeList& shapes);
bool IsPictureCell(std::int32_t mapValue);

// Deals every picture cell of the grid, row by row from the top.
void DealPictures(Grid& grid, const ShapeList& shapes);

}  // namespace velmora::rules
