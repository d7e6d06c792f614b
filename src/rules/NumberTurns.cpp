/*
 * Groups numbered cells into pairs of equal number and keeps track of which pair may be removed
 * next, the one with the lowest number. turn_ is an index into pairs_, so whatever changes the
 * list must set it anew.
 */
#include "rules/NumberTurns.h"

#include <algorithm>

#include "rules/BlockType.h"

namespace velmora::rules {

void NumberTurns::Add(int cell, std::int32_t value) {
    if (!IsNumberValue(value)) {
        return;
    }
    // A third cell of the same number finds no open pair and starts another; the test on first
    // keeps a cell from being paired with itself.
    const auto open = std::find_if(pairs_.begin(), pairs_.end(), [cell, value](const Pair& pair) {
        return pair.second == Grid::kNone && pair.number == value && pair.first != cell;
    });
    if (open != pairs_.end()) {
        open->second = cell;
    } else {
        pairs_.push_back({value, cell, Grid::kNone});
    }
    FindTurn();
}

std::vector<int> NumberTurns::DropLoneCells() {
    std::vector<int> lone;
    std::erase_if(pairs_, [&lone](const Pair& pair) {
        if (pair.second != Grid::kNone) {
            return false;
        }
        lone.push_back(pair.first);
        return true;
    });
    FindTurn();
    return lone;
}

bool NumberTurns::Remove(int a, int b) {
    if (a == Grid::kNone || b == Grid::kNone) {
        return false;
    }
    const auto found = std::find_if(pairs_.begin(), pairs_.end(), [a, b](const Pair& pair) {
        // The two cells may be given in either order.
        return (pair.first == a && pair.second == b) || (pair.first == b && pair.second == a);
    });
    if (found == pairs_.end()) {
        return false;
    }
    pairs_.erase(found);
    FindTurn();
    return true;
}

void NumberTurns::Clear() {
    pairs_.clear();
    turn_ = kNoTurn;
}

bool NumberTurns::HasTurn(int cell) const {
    const Pair* turn = Turn();
    // A pair still waiting for its second cell holds kNone there, so kNone must be ruled out or it
    // would match.
    return turn && cell != Grid::kNone && (turn->first == cell || turn->second == cell);
}

void NumberTurns::FindTurn() {
    turn_ = kNoTurn;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        // The strict comparison gives the turn to the pair added first when numbers are equal:
        // with 5303, 5301, 5301 it is index 1. Half-filled pairs count as well until DropLoneCells
        // takes them out.
        if (turn_ == kNoTurn || pairs_[i].number < pairs_[turn_].number) {
            turn_ = i;
        }
    }
}

}  // namespace velmora::rules
