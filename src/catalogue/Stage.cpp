/*
 * Reads raw map cells under playing-area coordinates and sizes the board's grid from a stage's
 * four wall flags.
 */
#include "catalogue/Stage.h"

#include "rules/Grid.h"

namespace velmora {

std::optional<std::int32_t> RawMapCell(const Stage& stage, std::int32_t x, std::int32_t y) {
    // 64 bits: a crop near the int limits must not wrap round onto a real cell.
    const std::int64_t row = std::int64_t{stage.CropY} + y + 1;
    // With CropX 2, x 0 reads raw column 3; with CropX -1 it reads column 0.
    const std::int64_t column = std::int64_t{stage.CropX} + x + 1;
    if (row < 0 || row >= static_cast<std::int64_t>(stage.Map.size())) {
        return std::nullopt;
    }
    // Rows may differ in length, so the column is checked against the row just found.
    const auto& cells = stage.Map[static_cast<std::size_t>(row)];
    if (column < 0 || column >= static_cast<std::int64_t>(cells.size())) {
        return std::nullopt;
    }
    return cells[static_cast<std::size_t>(column)];
}

std::pair<std::int32_t, std::int32_t> GridSize(const Stage& stage, std::int32_t sizeX,
                                               std::int32_t sizeY) {
    return rules::GridSize(sizeX, sizeY,
                           {stage.WallTop, stage.WallLeft, stage.WallBottom, stage.WallRight});
}

}  // namespace velmora
