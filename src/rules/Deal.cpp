/*
 * Replaces the picture cells of a map with pictures from a shape list, two cells to each entry,
 * and leaves the other cells alone.
 */
#include "rules/Deal.h"

#include "rules/BlockType.h"

namespace velmora::rules {

ShapeList OrderedShapeList() {
    ShapeList shapes{};
    for (int i = 0; i < kPictureCount; ++i) {
        shapes[static_cast<std::size_t>(i)] = i + 1;
    }
    return shapes;
}

bool IsPictureCell(std::int32_t mapValue) {
    return IsNormalValue(mapValue) || IsQuestionValue(mapValue);
}

std::int32_t DealtValue(std::int32_t mapValue, int dealt, const ShapeList& shapes) {
    if (!IsPictureCell(mapValue)) {
        return mapValue;
    }
    // Cells 0 and 1 take entry 0, cells 98 and 99 entry 49, and cell 100 starts again at entry 0.
    const std::int32_t picture = shapes[static_cast<std::size_t>((dealt / 2) % kPictureCount)];
    // Picture 50 becomes 1050, a question value from which PictureOf gets 50 back.
    return IsQuestionValue(mapValue) ? picture + 1000 : picture;
}

void DealPictures(Grid& grid, const ShapeList& shapes) {
    int dealt = 0;
    for (int cell = 0; cell < static_cast<int>(grid.CellCount()); ++cell) {
        if (IsPictureCell(grid[cell])) {
            grid[cell] = DealtValue(grid[cell], dealt++, shapes);
        }
    }
}

}  // namespace velmora::rules
