#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "rules/BlockType.h"
#include "rules/Grid.h"

namespace velmora::rules {

// What a board does when it has no pair to offer. Cells are named by their grid index and given
// in the board's list order.

// The first cell of the list other than `cell` that carries its picture, or kNone.
int FirstPartner(const Grid& grid, const std::vector<int>& cells, int cell);

// Whether no two of the cells share a picture (true of one cell or none): no shuffle and no turn
// of a number will ever pair them. When this holds of the cells left, the stage could never end;
// only a damaged map gets there, and the board then clears them.
bool NoneCanPair(const Grid& grid, const std::vector<int>& cells);

// Whether anything on a board as it is set up (the picture cells dealt, lone numbered cells
// left out) could be removed: two cells that a path joins and that can carry one picture (two cells
// a deal fills, when any two of those share a picture, which a deal may put on any of them), or
// two cells of the lowest number. Only removing a pair opens a path, so a board without one could
// never end, whatever is dealt.
bool AnythingRemovable(const Grid& grid);

// The hint a board forces when a new deal has left it stuck, which one touch removes: the first
// listed cell the player may touch (hasTurn(cell) tells whether a numbered cell's turn has come)
// and its first partner. Either is kNone when there is none; the hint is given all the same.
template <class HasTurn>
std::pair<int, int> ForcedHint(const Grid& grid, const std::vector<int>& cells, HasTurn&& hasTurn) {
    const auto touchable = std::find_if(cells.begin(), cells.end(), [&](int cell) {
        return IsTouchableValue(grid[cell], hasTurn(cell));
    });
    if (touchable == cells.end()) {
        return {Grid::kNone, Grid::kNone};
    }
    return {*touchable, FirstPartner(grid, cells, *touchable)};
}

}  // namespace velmora::rules
