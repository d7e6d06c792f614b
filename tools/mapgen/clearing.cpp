/*
 * Simulates a lenient play of a stage to find out whether its shape can be emptied.
 * FindClearingProblem builds a ClearingBoard from the recipe rows, then ClearAll removes joined
 * pairs from the grid until nothing is left or no move remains. The board is changed in place, so
 * the count of remaining cells after a failed run is exactly what the error message needs.
 */
#include "clearing.h"

#include <cstdint>
#include <vector>

#include "rules/BlockType.h"
#include "rules/Grid.h"
#include "rules/PathSearch.h"

namespace mapgen {

namespace {

using velmora::rules::Grid;

// Every picture is the same one here: the deal most in the player's favour.
constexpr std::int32_t kPicture = velmora::NORMAL_FROM;

class ClearingBoard {
  public:
    explicit ClearingBoard(const StageRecipe& stage) {
        std::vector<std::vector<std::int32_t>> columns(
            static_cast<std::size_t>(stage.Width()),
            std::vector<std::int32_t>(static_cast<std::size_t>(stage.Height())));
        for (int y = 0; y < stage.Height(); ++y) {
            for (int x = 0; x < stage.Width(); ++x) {
                // The recipe stores rows from top to bottom, but the grid is built from columns,
                // so x and y swap places here.
                columns[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] =
                    CellValue(stage.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
            }
        }
        const Walls& w = stage.walls;
        grid_ = Grid::AroundMap(columns, stage.Width(), stage.Height(),
                                {w.top, w.left, w.bottom, w.right});
    }

    bool ClearAll() {
        while (Remaining() > 0) {
            // Numbers are tried first on each pass. A blocked number pair falls through to one
            // picture pair, after which the numbers get another chance, as the removal may have
            // opened their path. Each successful pass empties two cells, so the loop ends.
            if (!RemoveLowestNumberPair() && !RemoveAnyPicturePair()) {
                return false;
            }
        }
        return true;
    }

    int Remaining() const {
        int left = 0;
        for (const std::int32_t v : grid_.values()) {
            // Obstacles are not counted: they cannot be removed and do not keep a stage from being
            // cleared.
            left += v == kPicture || velmora::IsNumberValue(v);
        }
        return left;
    }

  private:
    static std::int32_t CellValue(char c) {
        const ShapeCell cell = ReadShapeCell(c).value_or(ShapeCell{});
        switch (cell.kind) {
            case CellKind::Picture:
            case CellKind::Question:
                return kPicture;
            case CellKind::Number:
                // Recipe numbers start at 1, so 1 maps to NUMBER_FROM itself and 3 to NUMBER_FROM
                // + 2.
                return velmora::NUMBER_FROM - 1 + cell.number;
            case CellKind::Obstacle:
                return velmora::OBSTACLE_FROM;
            case CellKind::Empty:
                break;
        }
        return velmora::BLANK;
    }

    std::vector<int> CellsHolding(std::int32_t value) const {
        std::vector<int> found;
        for (int cell = 0; cell < static_cast<int>(grid_.CellCount()); ++cell) {
            if (grid_[cell] == value) {
                found.push_back(cell);
            }
        }
        return found;
    }

    // Removes a and the first cell holding partnerValue that the game's path rule joins to it.
    bool RemoveIfJoined(int a, std::int32_t partnerValue) {
        for (const int b : CellsHolding(partnerValue)) {
            velmora::rules::Turns turns;
            // The list of partners includes a itself, which must not be paired with itself.
            if (b != a && velmora::rules::FindPath(grid_, a, b, turns)) {
                grid_[a] = velmora::BLANK;
                grid_[b] = velmora::BLANK;
                return true;
            }
        }
        return false;
    }

    bool RemoveLowestNumberPair() {
        for (std::int32_t value = velmora::NUMBER_FROM; value <= velmora::NUMBER_TO; ++value) {
            const std::vector<int> pair = CellsHolding(value);
            if (!pair.empty()) {
                // Returns even on failure, without trying higher values: while the 3s are blocked,
                // the 4s must wait, because numbers go in increasing order.
                return RemoveIfJoined(pair.front(), value);
            }
        }
        return false;
    }

    bool RemoveAnyPicturePair() {
        for (const int a : CellsHolding(kPicture)) {
            // Stops after one removal, since the list of cells was taken before it and would still
            // name the emptied ones.
            if (RemoveIfJoined(a, kPicture)) {
                return true;
            }
        }
        return false;
    }

    Grid grid_;
};

}  // namespace

std::optional<std::string> FindClearingProblem(const StageRecipe& stage) {
    ClearingBoard board(stage);
    if (board.ClearAll()) {
        return std::nullopt;
    }
    return std::to_string(board.Remaining()) +
           " cells stay stuck even with the pictures dealt in the player's favour; open a path "
           "to them";
}

}  // namespace mapgen
