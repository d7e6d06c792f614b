#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace velmora {

class Block;
class Board;

// One of the board state's lists of cells as the scene shows it: the state names the cells by
// grid index, in their order, and this hands out the Block showing each. It holds no cells of
// its own, so it can never disagree with the state.
class BoardCellList {
  public:
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Block*;
        using difference_type = std::ptrdiff_t;
        using pointer = Block* const*;
        using reference = Block*;

        Iterator() = default;
        Iterator(const Board* board, std::vector<int>::const_iterator at)
            : board_(board), at_(at) {}
        Block* operator*() const;
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

      private:
        const Board* board_ = nullptr;
        std::vector<int>::const_iterator at_;
    };
    using const_iterator = Iterator;
    using value_type = Block*;

    BoardCellList(const Board& board, const std::vector<int>& cells)
        : board_(&board), cells_(&cells) {}

    std::size_t size() const { return cells_->size(); }
    bool empty() const { return cells_->empty(); }
    Block* operator[](std::size_t position) const;
    Iterator begin() const { return {board_, cells_->begin()}; }
    Iterator end() const { return {board_, cells_->end()}; }

  private:
    const Board* board_;
    const std::vector<int>* cells_;
};

}  // namespace velmora
