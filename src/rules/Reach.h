#pragma once

#include <cstdint>
#include <vector>

#include "rules/Grid.h"

namespace velmora::rules {

// The cells a count looks at, in the board's list order: each one's grid index, its picture
// (two different cells match when these are equal) and whether it is a numbered cell whose turn
// has not come, which no other cell may pair with. Positions in these lists name the cells in
// the counts' answers.
struct CountedCells {
    std::vector<int> cells;
    std::vector<std::int32_t> pictures;
    std::vector<std::uint8_t> waiting;

    void Add(int cell, std::int32_t value, bool isWaiting);
    // Empties the lists and keeps their storage.
    void Clear();
    std::size_t size() const { return cells.size(); }
};

// Which counted cell a path of at most three legs joins to which: one bit per ordered pair of
// cells, so a full count needs no list per cell. Reachability depends only on where the empty
// cells are, so it stays true while pictures are exchanged.
class Reach {
  public:
    void Compute(const Grid& grid, const CountedCells& counted);
    void Clear();

    // The cells it was computed for.
    const CountedCells& counted() const { return counted_; }
    bool Joins(std::size_t from, std::size_t to) const {
        return (bits_[from * wordsPerRow_ + to / 64] >> (to % 64)) & 1u;
    }
    // The position of the cell at this grid index, or Grid::kNone when it was not counted.
    int PositionOf(int cell) const;
    // The other cells that a path joins to `from`, or that none does, in list order; numbered
    // cells that were waiting are in neither list.
    std::vector<std::size_t> Reachable(std::size_t from) const { return Listed(from, true); }
    std::vector<std::size_t> Unreachable(std::size_t from) const { return Listed(from, false); }
    // What the answer holds in memory.
    std::size_t Bytes() const;

  private:
    std::vector<std::size_t> Listed(std::size_t from, bool joined) const;

    CountedCells counted_;
    std::vector<int> positions_;  // per grid cell
    std::size_t wordsPerRow_ = 0;
    std::vector<std::uint64_t> bits_;
};

}  // namespace velmora::rules
