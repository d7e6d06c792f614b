#include "rules/StuckBoard.h"

#include <map>

#include "rules/Reach.h"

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

namespace {

// The lowest number on two cells or more, which has the turn; 0 when there is none.
std::int32_t LowestPairedNumber(const Grid& grid) {
    std::map<std::int32_t, int> cellsOfNumber;
    for (std::int32_t value : grid.values()) {
        if (IsNumberValue(value)) {
            ++cellsOfNumber[value];
        }
    }
    for (const auto& [number, cells] : cellsOfNumber) {
        if (cells >= 2) {
            return number;
        }
    }
    return 0;
}

}  // namespace

bool AnythingRemovable(const Grid& grid) {
    const std::int32_t number = LowestPairedNumber(grid);
    CountedCells counted;
    std::vector<int> dealt;
    for (int cell = 0; cell < static_cast<int>(grid.CellCount()); ++cell) {
        const std::int32_t value = grid[cell];
        if (IsShufflableValue(value)) {
            dealt.push_back(cell);
            counted.Add(cell, PictureOf(value), false);
        } else if (number != 0 && value == number) {
            counted.Add(cell, value, false);
        }
    }
    if (counted.size() < 2) {
        return false;
    }
    const bool dealtCanPair = !NoneCanPair(grid, dealt);
    Reach reach;
    reach.Compute(grid, counted);
    for (std::size_t from = 0; from < counted.size(); ++from) {
        const bool fromDealt = IsShufflableValue(grid[counted.cells[from]]);
        for (std::size_t to : reach.Reachable(from)) {
            const bool toDealt = IsShufflableValue(grid[counted.cells[to]]);
            if (fromDealt == toDealt && (!fromDealt || dealtCanPair)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace velmora::rules
