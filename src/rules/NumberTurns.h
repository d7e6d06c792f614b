#pragma once

#include <cstdint>
#include <vector>

#include "rules/Grid.h"

namespace velmora::rules {

// The numbered cells of a board, paired two by two for each number, and whose turn it is: only
// the pair with the lowest number still on the board may be removed. Cells are named by their
// grid index.
class NumberTurns {
  public:
    struct Pair {
        std::int32_t number = 0;  // the cells' value
        int first = Grid::kNone;
        int second = Grid::kNone;  // none until a second cell of the number is met
    };

    // Meets a cell at set-up, in reading order. A numbered cell completes the first pair of its
    // number that still lacks a second cell, or starts a new one; other cells are not numbered.
    void Add(int cell, std::int32_t value);
    // Forgets the pairs that found no second cell and gives back their cells, in list order. A
    // number on an odd count of cells comes only from a damaged map: the cell left over could
    // never be removed, so the caller takes it off the board.
    std::vector<int> DropLoneCells();
    // Forgets the pair of these two cells, in either order; false when they are not a pair.
    bool Remove(int a, int b);
    void Clear();

    const std::vector<Pair>& pairs() const { return pairs_; }
    bool empty() const { return pairs_.empty(); }
    std::size_t size() const { return pairs_.size(); }
    // The pair with the lowest number, the first listed of equal numbers; null when none is left.
    const Pair* Turn() const { return turn_ == kNoTurn ? nullptr : &pairs_[turn_]; }
    // Whether the cell belongs to the pair whose turn it is.
    bool HasTurn(int cell) const;

  private:
    static constexpr std::size_t kNoTurn = static_cast<std::size_t>(-1);

    void FindTurn();

    std::vector<Pair> pairs_;
    std::size_t turn_ = kNoTurn;
};

}  // namespace velmora::rules
