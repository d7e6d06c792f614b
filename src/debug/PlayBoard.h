#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "catalogue/Stage.h"
#include "rules/Grid.h"
#include "rules/NumberTurns.h"
#include "rules/PairCount.h"
#include "rules/Reach.h"

namespace velmora {

// Two cells of the board, named by their grid index.
using CellPair = std::pair<int, int>;

// The frames the game's board holds the touches while it deals anew: level control, then the
// shuffle turns, which begin one a frame from the frame level control ends in, and the board's
// settle time after the last one began.
int DealFrames(std::size_t shufflable);

// The board of one play on the rules core: the grid and the lists the game's board keeps, in
// the same order, changed by the same steps. Its draws come from generators made when it is
// built, so seeding the global generator first makes the play repeatable.
class PlayBoard {
  public:
    explicit PlayBoard(const Stage& stage);

    const rules::Grid& grid() const { return grid_; }
    // The removable pairs the board lists, as its counter shows them.
    const std::vector<CellPair>& pairs() const { return pairs_; }
    const std::optional<CellPair>& hint() const { return hint_; }
    // The cells still to be removed, in the board's list order.
    const std::vector<int>& CellsToRemove() const { return clearable_; }
    std::size_t CellsLeft() const { return clearable_.size(); }
    std::size_t Shufflable() const { return shufflable_.size(); }
    std::int32_t ValueAt(int cell) const;
    // Whether the player may touch the cell: a picture, or a numbered cell whose turn has come.
    bool Touchable(int cell) const;
    bool Cleared() const { return clearable_.empty(); }
    bool IsStuck() const { return clearable_.size() > 1 && pairs_.empty(); }
    bool Joined(const CellPair& pair) const;

    // Whether any two cells that can carry one picture (or the active numbered pair) could ever
    // be joined: reachability does not depend on pictures.
    bool AnyPairPossible() const;

    // Removes the two cells and counts again; a hint pair may lack a cell.
    void Match(const CellPair& pair);
    // Level control: a new random permutation, the full count, then the adjustment.
    void ControlLevel();
    // A board that level control left stuck gets the first touchable cell and its first partner
    // as a hint that one touch removes.
    void ForceHintIfStuck();

  private:
    bool Active(int cell) const { return numberTurns_.HasTurn(cell); }
    void AddToLists(int cell);
    void DropLoneNumbers();
    void ClearIfUnpairable();
    rules::CountedCells Counted() const;
    std::vector<CellPair> PairsOf(const rules::CountResult& count) const;

    int difficulty_ = 0;
    rules::Grid grid_;
    std::vector<int> clearable_;
    std::vector<int> shufflable_;
    std::vector<int> questionCells_;
    rules::NumberTurns numberTurns_;
    rules::CountedCells counted_;
    rules::Reach reach_;
    std::vector<CellPair> pairs_;
    std::optional<CellPair> hint_;
};

}  // namespace velmora
