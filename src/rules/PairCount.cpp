/*
 * Counts the pairs of cells that can be removed, greedily in list order. Both counts group
 * positions by picture in the scratch, walk the cells once and mark both ends of a pair when it is
 * found, so no cell lands in two pairs. The quick count searches a path for each partner it tries,
 * while the full count computes the whole reach first and looks the joins up there. Result and
 * scratch are reset at the start, so a caller can pass the same ones again.
 */
#include "rules/PairCount.h"

#include <algorithm>
#include <span>

#include "rules/BlockType.h"

namespace velmora::rules {

namespace {

// Fills the sorted (picture, position) list of every counted cell.
void SortByPicture(const CountedCells& counted, CountScratch& scratch) {
    auto& list = scratch.byPicture;
    list.clear();
    for (std::size_t p = 0; p < counted.size(); ++p) {
        list.emplace_back(counted.pictures[p], p);
    }
    std::sort(list.begin(), list.end());
}

// The positions of the counted cells showing picture, in list order.
std::span<const std::pair<std::int32_t, std::size_t>> PartnersOf(const CountScratch& scratch,
                                                                 std::int32_t picture) {
    const auto& list = scratch.byPicture;
    // Position 0 is the lowest, so this lands on the picture's first entry: pictures 7, 3, 7 sort
    // to (3,0+1), (7,0), (7,2), and 7 yields positions 0 and 2. The span includes the asking cell
    // itself and points into the scratch, so it lasts only until the list is filled again.
    const auto first =
        std::lower_bound(list.begin(), list.end(), std::pair{picture, std::size_t{0}});
    auto last = first;
    while (last != list.end() && last->first == picture) {
        ++last;
    }
    // Pointer and count: not every standard library builds a span from two iterators yet.
    return {list.data() + (first - list.begin()), static_cast<std::size_t>(last - first)};
}

// Worked out once per count because a cell may be tried with several partners. A cell without an
// empty neighbour can only be joined to a cell next to it, which the path search is told through
// this flag.
void MarkOpenEnds(const Grid& grid, const CountedCells& counted, CountScratch& scratch) {
    scratch.open.clear();
    for (int cell : counted.cells) {
        scratch.open.push_back(grid.HasEmptyNeighbour(cell) ? 1 : 0);
    }
}

void ClearPaired(const CountedCells& counted, CountScratch& scratch) {
    scratch.paired.assign(counted.size(), 0);
}

void StartResult(CountResult& result) {
    result.pairs.clear();
    result.searched = false;
    // Without this, a count that runs no search would still show the turns of an earlier one.
    result.lastSearch = {};
}

// The last ordered pair a search of every pair would look at: the pair whose path the way
// points of a full count show.
bool LastSearchedPair(const CountedCells& counted, std::size_t& from, std::size_t& to) {
    // Walks back from the end: with four cells and none waiting it gives 3 and 2, and if 2 is
    // waiting, 3 and 1. It fails for fewer than two cells or when all are waiting.
    for (std::size_t i = counted.size(); i-- > 0;) {
        for (std::size_t j = counted.size(); j-- > 0;) {
            if (j != i && !counted.waiting[j]) {
                from = i;
                to = j;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void QuickCount(const Grid& grid, const CountedCells& counted, CountScratch& scratch,
                CountResult& result) {
    StartResult(result);
    SortByPicture(counted, scratch);
    MarkOpenEnds(grid, counted, scratch);
    ClearPaired(counted, scratch);
    auto& paired = scratch.paired;
    for (std::size_t i = 0; i < counted.size(); ++i) {
        if (counted.waiting[i] || paired[i]) {
            continue;
        }
        // The first partner with a path wins: if 0 to 3 share a picture and 0 has a path to 2 but
        // not to 1, the pair is (0, 2), and 1 can then only try 3.
        for (const auto& [picture, j] : PartnersOf(scratch, counted.pictures[i])) {
            if (i == j || paired[j]) {
                continue;
            }
            // Set before the outcome is known, since a failed search counts as well.
            result.searched = true;
            if (FindPath(grid, counted.cells[i], counted.cells[j],
                         scratch.open[i] && scratch.open[j], result.lastSearch)) {
                result.pairs.emplace_back(i, j);
                paired[i] = paired[j] = 1;
                break;
            }
        }
    }
}

CountResult QuickCount(const Grid& grid, const CountedCells& counted) {
    CountScratch scratch;
    CountResult result;
    QuickCount(grid, counted, scratch, result);
    return result;
}

void FullCount(const Grid& grid, const CountedCells& counted, Reach& reach, CountScratch& scratch,
               CountResult& result) {
    StartResult(result);
    // Must come before the loop, which asks Joins by position in this same list.
    reach.Compute(grid, counted);
    SortByPicture(counted, scratch);
    ClearPaired(counted, scratch);
    auto& paired = scratch.paired;
    for (std::size_t i = 0; i < counted.size(); ++i) {
        if (paired[i]) {
            continue;
        }
        for (const auto& [picture, j] : PartnersOf(scratch, counted.pictures[i])) {
            if (i != j && !counted.waiting[j] && !paired[j] && reach.Joins(i, j)) {
                result.pairs.emplace_back(i, j);
                paired[i] = paired[j] = 1;
                break;
            }
        }
    }
    std::size_t from = 0;
    std::size_t to = 0;
    // The loop above ran no path search. This one only fills lastSearch, and its outcome leaves
    // the pairs alone.
    if (LastSearchedPair(counted, from, to)) {
        result.searched = true;
        FindPath(grid, counted.cells[from], counted.cells[to], result.lastSearch);
    }
}

CountResult FullCount(const Grid& grid, const CountedCells& counted, Reach& reach) {
    CountScratch scratch;
    CountResult result;
    FullCount(grid, counted, reach, scratch, result);
    return result;
}

}  // namespace velmora::rules
