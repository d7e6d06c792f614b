#include "rules/StuckBoard.h"

namespace velmora::rules {

int FirstPartner(const Grid& grid, const std::vector<int>& cells, int cell) {
    const std::int32_t picture = PictureOf(grid[cell]);
    const auto partner = std::find_if(cells.begin(), cells.end(), [&](int other) {
        return other != cell && PictureOf(grid[other]) == picture;
    });
    return partner == cells.end() ? Grid::kNone : *partner;
}

// Every picture is dealt on an even number of cells, so the first cell nearly always finds its
// partner at once and this costs one pass over the list.
bool NoneCanPair(const Grid& grid, const std::vector<int>& cells) {
    return std::none_of(cells.begin(), cells.end(),
                        [&](int cell) { return FirstPartner(grid, cells, cell) != Grid::kNone; });
}

}  // namespace velmora::rules
