#pragma once

#include <cstdint>
#include <vector>

#include "catalogue/Stage.h"

namespace velmora::testing {

// A stage whose converted map is drawn row by row from the top, as tests and benchmarks write
// their boards; the map itself is stored column by column.
inline Stage StageFromRows(const std::vector<std::vector<int>>& rows) {
    Stage stage;
    stage.Y = static_cast<int>(rows.size());
    stage.X = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    stage.MapConverted.assign(static_cast<std::size_t>(stage.X),
                              std::vector<std::int32_t>(static_cast<std::size_t>(stage.Y)));
    for (int r = 0; r < stage.Y; ++r) {
        for (int c = 0; c < stage.X; ++c) {
            stage.MapConverted[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] =
                rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        }
    }
    return stage;
}

}  // namespace velmora::testing
