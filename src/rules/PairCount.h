#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "rules/BlockType.h"
#include "rules/Grid.h"
#include "rules/PathSearch.h"
#include "rules/Reach.h"

namespace velmora::rules {

// The removable pairs of a count, as positions in its CountedCells: a greedy choice in list
// order, where the first cell that can form a pair takes its first reachable free partner.
using PairList = std::vector<std::pair<std::size_t, std::size_t>>;

struct CountResult {
    PairList pairs;
    // The count ran at least one path search; lastSearch holds the turning cells of the last
    // one (none when it failed), which is what the board's way points show afterwards.
    bool searched = false;
    Turns lastSearch;
};

// What a count works with besides its result. A caller that counts often keeps one between
// counts, so that once its buffers have grown a count allocates nothing.
struct CountScratch {
    // (picture, position) of every counted cell, sorted: each picture's cells in list order.
    std::vector<std::pair<std::int32_t, std::size_t>> byPicture;
    std::vector<std::uint8_t> open;
    std::vector<std::uint8_t> paired;
};

// Searches only between matching partners and skips cells that already have a pair.
void QuickCount(const Grid& grid, const CountedCells& counted, CountScratch& scratch,
                CountResult& result);
CountResult QuickCount(const Grid& grid, const CountedCells& counted);
// Works out which cell reaches which (into `reach`) and the same pairs as the quick count.
void FullCount(const Grid& grid, const CountedCells& counted, Reach& reach, CountScratch& scratch,
               CountResult& result);
CountResult FullCount(const Grid& grid, const CountedCells& counted, Reach& reach);

// The cells a count looks at: every cell of `cells` (grid indices in list order) with its value
// from the grid, `waiting` telling which numbered cells have not had their turn.
template <class Waiting>
CountedCells CountedCellsOf(const Grid& grid, const std::vector<int>& cells, Waiting&& waiting) {
    CountedCells counted;
    counted.cells.reserve(cells.size());
    counted.pictures.reserve(cells.size());
    counted.waiting.reserve(cells.size());
    for (int cell : cells) {
        counted.Add(cell, PictureOf(grid[cell]), waiting(cell));
    }
    return counted;
}

}  // namespace velmora::rules
