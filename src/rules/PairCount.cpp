/*
 * Pairs up counted cells greedily: both counts walk the list in order, join a free cell to the
 * first free partner of its picture that a path reaches, and mark both as taken. The quick count
 * runs a path search for each candidate it tries, while the full count first fills the reach table
 * and then reads the joins from it. Reading the table leaves no turning cells behind, so the full
 * count ends with one real search to supply them.
 */
#include "rules/PairCount.h"

#include <unordered_map>

#include "rules/BlockType.h"

namespace velmora::rules {

namespace {

// The counted cells of each picture, in list order.
std::unordered_map<std::int32_t, std::vector<std::size_t>> ByPicture(const CountedCells& counted) {
    // Positions go in from low to high, so each picture's list keeps the list order that the
    // greedy choice depends on.
    std::unordered_map<std::int32_t, std::vector<std::size_t>> partners;
    for (std::size_t p = 0; p < counted.size(); ++p) {
        partners[counted.pictures[p]].push_back(p);
    }
    return partners;
}

// One flag per position, worked out once because a cell may be tried against many partners.
std::vector<std::uint8_t> OpenEnds(const Grid& grid, const CountedCells& counted) {
    std::vector<std::uint8_t> open;
    open.reserve(counted.size());
    for (int cell : counted.cells) {
        open.push_back(grid.HasEmptyNeighbour(cell) ? 1 : 0);
    }
    return open;
}

// The last ordered pair a search of every pair would look at: the pair whose path the way
// points of a full count show.
bool LastSearchedPair(const CountedCells& counted, std::size_t& from, std::size_t& to) {
    // The test comes before the decrement, so the unsigned index stops after 0 instead of
    // wrapping, and an empty list is never entered. With four cells and none waiting the answer is
    // from 3 to 2.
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

CountResult QuickCount(const Grid& grid, const CountedCells& counted) {
    CountResult result;
    const auto partners = ByPicture(counted);
    const std::vector<std::uint8_t> open = OpenEnds(grid, counted);
    std::vector<std::uint8_t> paired(counted.size(), 0);
    for (std::size_t i = 0; i < counted.size(); ++i) {
        if (counted.waiting[i] || paired[i]) {
            continue;
        }
        // at() cannot throw here: every position was filed under its own picture, so the list
        // holds at least i itself.
        for (std::size_t j : partners.at(counted.pictures[i])) {
            if (i == j || paired[j]) {
                continue;
            }
            result.searched = true;
            // Each search overwrites lastSearch, so a later failed one empties the turning cells
            // of an earlier success.
            if (FindPath(grid, counted.cells[i], counted.cells[j], open[i] && open[j],
                         result.lastSearch)) {
                result.pairs.emplace_back(i, j);
                paired[i] = paired[j] = 1;
                break;
            }
        }
    }
    return result;
}

CountResult FullCount(const Grid& grid, const CountedCells& counted, Reach& reach) {
    CountResult result;
    reach.Compute(grid, counted);
    const auto partners = ByPicture(counted);
    std::vector<std::uint8_t> paired(counted.size(), 0);
    for (std::size_t i = 0; i < counted.size(); ++i) {
        if (paired[i]) {
            continue;
        }
        for (std::size_t j : partners.at(counted.pictures[i])) {
            if (i != j && !counted.waiting[j] && !paired[j] && reach.Joins(i, j)) {
                result.pairs.emplace_back(i, j);
                paired[i] = paired[j] = 1;
                break;
            }
        }
    }
    std::size_t from = 0;
    std::size_t to = 0;
    // With fewer than two cells there is no pair to search, and searched stays false.
    if (LastSearchedPair(counted, from, to)) {
        result.searched = true;
        FindPath(grid, counted.cells[from], counted.cells[to], result.lastSearch);
    }
    return result;
}

}  // namespace velmora::rules
