#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "rules/BlockType.h"
#include "rules/Grid.h"
#include "rules/LevelControl.h"
#include "rules/NumberTurns.h"
#include "rules/PairCount.h"
#include "rules/PathSearch.h"
#include "rules/Reach.h"
#include "rules/StuckBoard.h"

namespace velmora::rules {

// Two cells of the board, named by their grid index; either may be Grid::kNone.
using CellPair = std::pair<int, int>;

// The state of one board in play, all of it: every cell's value, the lists the rules work on
// by grid index (in the order the cells were met, which later draws depend on), the numbered
// cells' pairs and whose turn it is, the removable pairs and the reach of the last count. The
// game's board shows it and the bots play it; whatever changes it goes through here, so both see
// one board.
class BoardState {
  public:
    // What a touch on a cell the player may touch asks of the board.
    struct Touched {
        enum class Kind {
            Hint,      // a cell of the hint pair: the pair goes, path or not
            Selected,  // nothing was selected; now this cell is
            Moved,     // the selection moves from cells.first to cells.second
            Connect,   // a partner for the selection: cells.first and cells.second go if a path
                       // joins them
        };
        Kind kind = Kind::Selected;
        CellPair cells{Grid::kNone, Grid::kNone};
    };

    // The state between two matches, as undo takes it back.
    struct Snapshot {
        std::vector<std::int32_t> values;
        std::vector<int> clearable;
        std::vector<int> shufflable;
        NumberTurns numbers;
    };

    // An empty grid of this size, with no cell on any list, nothing counted and no hint.
    void Reset(int width, int height);
    // Sets the board up on a dealt grid: every cell put on it in reading order, the numbered
    // cells left without a partner taken off.
    void SetUp(const Grid& dealt);
    // Puts a cell on the board at set-up, in reading order: its value goes on the grid and the
    // cell on the lists its value names. A question cell holds its plain picture while the
    // board is dealt. Answers the value the cell holds now.
    std::int32_t AddCell(int cell, std::int32_t value);
    // Takes off the numbered cells left without a partner and answers them in list order; the
    // caller may want to say which.
    std::vector<int> DropLoneNumbers();
    // Question cells show as questions again, once the board has been dealt.
    void MarkQuestions();

    const Grid& grid() const { return grid_; }
    std::int32_t ValueAt(int cell) const { return cell == Grid::kNone ? BLANK : grid_[cell]; }
    bool HasTurn(int cell) const { return numbers_.HasTurn(cell); }
    // Whether the player may touch the cell: a picture, or a numbered cell whose turn has come.
    bool Touchable(int cell) const {
        return cell != Grid::kNone && IsTouchableValue(grid_[cell], HasTurn(cell));
    }
    // A numbered cell whose turn has not come; nothing pairs with it yet.
    bool Waiting(int cell) const { return IsNumberValue(grid_[cell]) && !HasTurn(cell); }

    // The cells still to be removed, the cells whose pictures a shuffle exchanges, the question
    // cells: grid indices in list order.
    const std::vector<int>& clearable() const { return clearable_; }
    const std::vector<int>& shufflable() const { return shufflable_; }
    const std::vector<int>& questions() const { return questions_; }
    const NumberTurns& numbers() const { return numbers_; }
    bool Cleared() const { return clearable_.empty(); }

    // Whether a path of at most three legs joins the two cells; `turns` gets its turning cells.
    bool FindPath(int a, int b, Turns& turns) const;
    bool Joined(const CellPair& pair) const;

    // The counts: the full one also works out which cell reaches which.
    void FullCount();
    void QuickCount();
    // The removable pairs of the last count.
    const std::vector<CellPair>& pairs() const { return pairs_; }
    // The last count's own answer: its path search, the pairs by position in counted().
    const CountResult& lastCount() const { return count_; }
    const CountedCells& counted() const { return counted_; }
    const Reach& reach() const { return reach_; }
    // Cells are left to remove but no pair can be removed.
    bool IsStuck() const { return clearable_.size() > 1 && pairs_.empty(); }
    // Whether any two cells that can carry one picture (or the numbered pair whose turn it is)
    // could ever be joined, as of the last full count: reach does not depend on pictures.
    bool AnyPairPossible() const;

    // Level control's exchange at random: for each shufflable cell in turn, its picture and
    // that of one drawn from it to the end of the list, as draw(from, to) answers in
    // [from, to). exchanged(a, b) is told each exchange after it is made. The pairs of the
    // last count named the old pictures, so they go.
    template <class Draw, class Exchanged>
    void Permute(Draw&& draw, Exchanged&& exchanged) {
        pairs_.clear();
        PermuteValues(static_cast<int>(shufflable_.size()), draw, [&](int i, int j) {
            const int a = shufflable_[static_cast<std::size_t>(i)];
            const int b = shufflable_[static_cast<std::size_t>(j)];
            std::swap(grid_[a], grid_[b]);
            exchanged(a, b);
        });
    }
    // Level control's adjustment toward `difficulty` removable pairs, on the reach of the last
    // full count; `exchanged` is told each exchange and `counted` each quick count after one.
    // Answers the number of exchanges.
    int AdjustLevel(int difficulty, const std::function<void(int, int)>& exchanged,
                    const std::function<void()>& counted);
    // The whole of level control with nobody watching: exchange, full count, adjustment.
    template <class Draw>
    void ControlLevel(Draw&& draw, int difficulty) {
        Permute(draw, [](int, int) {});
        FullCount();
        AdjustLevel(difficulty, nullptr, nullptr);
    }

    // Takes the two cells off the lists (and their numbered pair, when they are one) without
    // touching the grid; Remove also empties them. Either may be none: a forced hint may lack
    // its second cell.
    void RemoveFromLists(int a, int b);
    void Remove(int a, int b);
    // A match: the two cells go, the selection and the hint with them, and the pairs are
    // counted again.
    void Match(int a, int b);
    // When no two of the cells left can ever pair, takes them all off and answers them; else
    // nothing. Only a damaged map gets there, and the stage could never end.
    std::vector<int> ClearIfOnlyUnpairable();
    // Whether no two of the cells left share a picture: no shuffle can ever pair them.
    bool OnlyUnpairableLeft() const { return NoneCanPair(grid_, clearable_); }
    // Takes every cell left off the board; only a damaged map gets there. Answers the cells.
    std::vector<int> ClearAll();
    // The hint a stuck board forces, which one touch removes: the first touchable cell and its
    // first partner (either may be none).
    CellPair ForcedHint() const;
    // The touch of a cell the player may touch: what it does to the selection, and what the
    // board has to do next (a hint pair or a connection the board takes on, through Match or
    // DropSelection).
    Touched Touch(int cell);
    // The cell the player picked first and, while a path to it is tried, its partner (none
    // until then).
    const std::optional<CellPair>& selection() const { return selection_; }
    void Select(int cell) { selection_ = CellPair{cell, Grid::kNone}; }
    void DropSelection() { selection_.reset(); }

    // The pair shown as a hint, which one touch removes.
    const std::optional<CellPair>& hint() const { return hint_; }
    void SetHint(const CellPair& pair) { hint_ = pair; }
    void DropHint() { hint_.reset(); }
    // A board that level control left stuck shows its forced hint.
    void ForceHintIfStuck();
    // Whether the board as it is can be cleared without a new deal, whatever order the player
    // takes the pairs in.
    bool ClearsWithoutRedeal() const;

    Snapshot TakeSnapshot() const;
    // Only cells still to clear in the snapshot take its values: the others cannot have
    // changed since (a match only removes, a shuffle only exchanges pictures).
    void Restore(const Snapshot& snapshot);

  private:
    void RecountInto(bool full);
    void TakePairs();

    Grid grid_;
    std::vector<int> clearable_;
    std::vector<int> shufflable_;
    std::vector<int> questions_;
    NumberTurns numbers_;
    // Kept between counts so that counting after a match allocates nothing.
    CountedCells counted_;
    CountScratch scratch_;
    CountResult count_;
    Reach reach_;
    std::vector<CellPair> pairs_;
    std::optional<CellPair> selection_;
    std::optional<CellPair> hint_;
};

}  // namespace velmora::rules
