/*
 * Moves the number of removable pairs toward a target by swapping the pictures of two cells at a
 * time. The loop offers each shufflable position to a try, which picks the cells to swap from the
 * given reach and the current pairs; after a try that went through, the pairs are counted again so
 * that the next one sees them. Grid, counted pictures and count belong to the caller and change in
 * place.
 */
#include "rules/LevelControl.h"

#include <cstdlib>

#include "rules/BlockType.h"

namespace velmora::rules {

namespace {

class Adjustment {
  public:
    Adjustment(Grid& grid, CountedCells& counted, const Reach& reach,
               const std::function<void(int, int)>& onExchange)
        : grid_(grid),
          counted_(counted),
          reach_(reach),
          onExchange_(onExchange),
          used_(grid.CellCount(), 0) {
        // Gathered once: an exchange takes place only between two shufflable cells, so these
        // positions stay right while pictures move.
        for (std::size_t p = 0; p < counted.size(); ++p) {
            if (IsShufflableValue(grid[counted.cells[p]])) {
                shufflable_.push_back(p);
            }
        }
    }

    const std::vector<std::size_t>& shufflable() const { return shufflable_; }

    // One try from cell a; false when a is passed over.
    bool Try(std::size_t a, bool raise, const CountResult& count, int& budget) {
        const int cellA = counted_.cells[a];
        // The reach keeps its own list of cells, which may differ from counted_, so the grid index
        // translates between the two positions.
        const int from = reach_.PositionOf(cellA);
        if (IsPaired(a, count) || from == Grid::kNone) {
            return false;
        }
        const std::vector<std::size_t> candidates =
            raise ? reach_.Reachable(static_cast<std::size_t>(from))
                  : reach_.Unreachable(static_cast<std::size_t>(from));
        if (candidates.empty() || Used(cellA)) {
            return false;
        }
        // From here a is spent, even if no exchange follows. Marking a and then b also keeps
        // either from being taken as c, now or in a later try.
        Use(cellA);
        const int b = FirstPartner(a);
        if (b == Grid::kNone || Used(b)) {
            return false;
        }
        Use(b);
        // The last candidate is looked at first. With a and b showing 4 and c showing 9, c ends up
        // with 4 and b with 9. If no candidate fits, the budget stays as it was.
        for (auto candidate = candidates.rbegin(); candidate != candidates.rend(); ++candidate) {
            const int c = reach_.counted().cells[*candidate];
            if (IsShufflableValue(grid_[c]) && !Used(c)) {
                Exchange(b, c);
                --budget;
                break;
            }
        }
        return true;
    }

  private:
    bool Used(int cell) const { return used_[static_cast<std::size_t>(cell)] != 0; }
    void Use(int cell) { used_[static_cast<std::size_t>(cell)] = 1; }

    static bool IsPaired(std::size_t a, const CountResult& count) {
        for (const auto& [first, second] : count.pairs) {
            if (first == a || second == a) {
                return true;
            }
        }
        return false;
    }

    // The first shufflable cell in list order with a's picture, other than a.
    int FirstPartner(std::size_t a) const {
        for (std::size_t p : shufflable_) {
            if (p != a && counted_.pictures[p] == counted_.pictures[a]) {
                return counted_.cells[p];
            }
        }
        return Grid::kNone;
    }

    void Exchange(int b, int c) {
        std::swap(grid_[b], grid_[c]);
        // FirstPartner and the quick count read pictures from counted_, not from the grid, so both
        // entries must follow the swap. The order of cells stays, which keeps positions valid.
        for (std::size_t p = 0; p < counted_.size(); ++p) {
            if (counted_.cells[p] == b || counted_.cells[p] == c) {
                counted_.pictures[p] = PictureOf(grid_[counted_.cells[p]]);
            }
        }
        if (onExchange_) {
            onExchange_(b, c);
        }
    }

    Grid& grid_;
    CountedCells& counted_;
    const Reach& reach_;
    const std::function<void(int, int)>& onExchange_;
    std::vector<std::uint8_t> used_;
    std::vector<std::size_t> shufflable_;
};

}  // namespace

int AdjustLevel(Grid& grid, CountedCells& counted, const Reach& reach, int difficulty,
                CountResult& count, const std::function<void(const CountResult&)>& onCount,
                const std::function<void(int, int)>& onExchange) {
    const int n = static_cast<int>(count.pairs.size());
    const int d = difficulty;
    if (n == d) {
        return 0;
    }
    const bool raise = n < d;
    // One exchange more than the gap is allowed: from 3 pairs toward 6 the budget is 4, and the
    // loop ends early once a recount gives 5, 6 or 7.
    const int fullBudget = std::abs(d - n) + 1;
    int budget = fullBudget;
    Adjustment adjustment(grid, counted, reach, onExchange);
    for (std::size_t a : adjustment.shufflable()) {
        if (!adjustment.Try(a, raise, count, budget)) {
            continue;
        }
        // Try passes over paired cells, so it needs fresh pairs; a refused try moved no picture
        // and leaves the old count valid.
        count = QuickCount(grid, counted);
        if (onCount) {
            onCount(count);
        }
        const int m = static_cast<int>(count.pairs.size());
        if (budget == 0 || (d - 1 <= m && m <= d + 1)) {
            break;
        }
    }
    return fullBudget - budget;
}

}  // namespace velmora::rules
