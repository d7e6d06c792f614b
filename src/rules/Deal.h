#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "rules/Grid.h"

namespace velmora::rules {

// Stages deal pictures 1 to this; two picture cells share each entry of the shape list.
inline constexpr int kPictureCount = 50;
using ShapeList = std::array<std::int32_t, kPictureCount>;

// The pictures in order, 1 to kPictureCount.
ShapeList OrderedShapeList();

// Mixes the list: each entry in turn is exchanged with one drawn from the whole list, as
// draw(0, kPictureCount) answers.
template <class Draw>
void MixShapeList(ShapeList& shapes, Draw&& draw) {
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        std::swap(shapes[i], shapes[static_cast<std::size_t>(draw(0, kPictureCount))]);
    }
}

// The value a map cell gets when `dealt` picture cells came before it in row order: picture
// cells go two by two through the shape list (a question cell gets its picture + 1000); other
// values stay. Past 100 picture cells the list starts over, so every picture stays on an even
// number of cells.
std::int32_t DealtValue(std::int32_t mapValue, int dealt, const ShapeList& shapes);
bool IsPictureCell(std::int32_t mapValue);

// Deals every picture cell of the grid, row by row from the top.
void DealPictures(Grid& grid, const ShapeList& shapes);

}  // namespace velmora::rules
