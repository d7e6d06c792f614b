/*
 * Checks parsed stage recipes and throws on the first one that breaks a rule, so that no map file
 * is written from a bad set. Worlds and daily layouts differ only in the checks on the set as a
 * whole; both then put their stages one by one through the same routine. That routine goes from
 * cell counts to board size to a trial play, and each step relies on the earlier ones having
 * passed. Nothing is kept between calls: every result is worked out afresh from the recipe passed
 * in.
 */
#include "stage_rules.h"

#include <numeric>
#include <sstream>
#include <string>
#include <tuple>

#include "clearing.h"
#include "rules/Grid.h"
#include "velmora_tools/recipe.h"

namespace mapgen {

// Adds up cells, not distinct numbers: two cells of 1 and two of 2 give 4. A stage without numbers
// gives 0.
int CellCounts::NumberedCells() const {
    return std::accumulate(numbers.begin(), numbers.end(), 0,
                           [](int sum, const auto& entry) { return sum + entry.second; });
}

// A question cell raises two counts, since it is dealt a picture as well. A character that
// ReadShapeCell does not know counts as empty. Only numbers found in the shape get an entry in the
// map, so an absent number is not seen as one with 0 cells.
CellCounts CountCells(const StageRecipe& stage) {
    CellCounts counts;
    for (const std::string& row : stage.rows) {
        for (const char c : row) {
            const ShapeCell cell = ReadShapeCell(c).value_or(ShapeCell{});
            switch (cell.kind) {
                case CellKind::Question:
                    ++counts.questions;
                    ++counts.pictures;
                    break;
                case CellKind::Picture:
                    ++counts.pictures;
                    break;
                case CellKind::Number:
                    ++counts.numbers[cell.number];
                    break;
                case CellKind::Obstacle:
                    ++counts.obstacles;
                    break;
                case CellKind::Empty:
                    break;
            }
        }
    }
    return counts;
}

// Tries upright boards from width 3 upwards and takes the first with room enough. With three extra
// rows, 20 cells pass over 3 by 6 (18) and get the scale of 4 by 7 (28).
float LargestScaleFor(int cells) {
    constexpr int kExtraRows = velmora::rules::kExtraRowsBeforeHeightScales;
    constexpr int kWidest = velmora::rules::kWidestScaledGrid;
    for (int width = 3; width < kWidest; ++width) {
        const int height = width + kExtraRows;
        if (width * height >= cells) {
            return velmora::rules::BoardScale(width, height);
        }
    }
    // Reached when no narrower board holds the cells; the widest one sets the scale whatever the
    // count.
    return velmora::rules::BoardScale(kWidest, kWidest + kExtraRows);
}

BoardGrid GridOf(const StageRecipe& stage) {
    const Walls& w = stage.walls;
    BoardGrid grid;
    // The sides go in as top, left, bottom, right. All four are bools, so a swapped pair would
    // still compile and put the empty rows or columns in the wrong place.
    std::tie(grid.width, grid.height) =
        velmora::rules::GridSize(stage.Width(), stage.Height(), {w.top, w.left, w.bottom, w.right});
    // The scale comes from the grown grid, not from the bare shape.
    grid.scale = velmora::rules::BoardScale(grid.width, grid.height);
    return grid;
}

namespace {

// The first broken rule of one stage, or an empty text.
std::string StageProblem(const StageRecipe& stage) {
    const CellCounts counts = CountCells(stage);
    std::ostringstream problem;
    if (stage.difficulty < 1) {
        problem << "difficulty " << stage.difficulty << " is below 1";
    } else if (stage.goldenTime && *stage.goldenTime < 1) {
        problem << "golden time " << *stage.goldenTime << " is below 1 second";
    } else if (counts.Pairs() == 0) {
        // Pairs() divides in whole numbers, so a lone picture cell (1 / 2 = 0) is reported here
        // and not as an odd count.
        problem << "nothing to remove";
    } else if (counts.pictures % 2 != 0) {
        problem << "odd number of picture cells (" << counts.pictures
                << "; question cells count as pictures)";
    } else if (counts.pictures > kMaxPictureCells) {
        problem << counts.pictures << " picture cells, more than " << kMaxPictureCells;
    }
    if (!problem.str().empty()) {
        return problem.str();
    }
    // The map is sorted, so the lowest number with a wrong count is the one reported.
    for (const auto& [number, cells] : counts.numbers) {
        if (cells != 2) {
            problem << "number " << number << " is on " << cells << " cells, not 2";
            return problem.str();
        }
    }
    const BoardGrid grid = GridOf(stage);
    constexpr int kExtraRows = velmora::rules::kExtraRowsBeforeHeightScales;
    constexpr int kMaxGridSide = velmora::rules::kWidestScaledGrid;
    // With three extra rows, a board 8 wide and 11 high is still decided by its width, 8; at 12
    // high the height takes over with 12 - 3 = 9.
    const bool heightDecides = grid.width + kExtraRows < grid.height;
    const int decidingSide = heightDecides ? grid.height - kExtraRows : grid.width;
    if (decidingSide > kMaxGridSide) {
        // The word "three" is fixed text, so it has to change along with kExtraRows.
        problem << "board of " << grid.width << " by " << grid.height
                << " cells (open sides included) is beyond the largest board, "
                << (heightDecides ? "height less three" : "width") << " " << decidingSide << " > "
                << kMaxGridSide;
    } else if (grid.width * kCellSize * grid.scale > kBoardAreaWidth ||
               grid.height * kCellSize * grid.scale > kBoardAreaHeight) {
        // One side too long is enough to fail, while an exact fit passes: at scale 1, 12 columns
        // take 12 x 60 = 720, and 13 would take 780.
        problem << "board of " << grid.width << " by " << grid.height << " cells at scale "
                << grid.scale << " does not fit the " << kBoardAreaWidth << " by "
                << kBoardAreaHeight << " board area";
    } else if (const auto stuck = FindClearingProblem(stage)) {
        problem << *stuck;
    }
    return problem.str();
}

std::string WorldName(const WorldRecipe& world, std::size_t index) {
    return "world " + std::to_string(index + 1) + " \"" + world.title + "\" (" + world.file + ")";
}

}  // namespace

// The count is a minimum, not an exact number as for a world: 30 layouts or more pass. The preset
// is not checked here.
void ValidateDailyLayouts(const WorldRecipe& daily) {
    const std::string name = "daily layouts (" + daily.file + ")";
    if (daily.stages.size() < kMinDailyLayouts) {
        throw vtools::ToolError(name + ": " + std::to_string(daily.stages.size()) +
                                " layouts, the daily board needs at least " +
                                std::to_string(kMinDailyLayouts));
    }
    for (std::size_t s = 0; s < daily.stages.size(); ++s) {
        const StageRecipe& stage = daily.stages[s];
        const std::string problem = StageProblem(stage);
        if (!problem.empty()) {
            throw vtools::ToolError(name + " layout " + std::to_string(s + 1) + " \"" +
                                    stage.title + "\" (line " + std::to_string(stage.line) +
                                    "): " + problem);
        }
    }
}

void ValidateWorlds(const std::vector<WorldRecipe>& worlds) {
    for (std::size_t w = 0; w < worlds.size(); ++w) {
        const WorldRecipe& world = worlds[w];
        const std::string worldName = WorldName(world, w);
        // The length is tested first, so preset[0] is read only from a one-letter text; an empty
        // preset, "AB" and "a" are all refused.
        if (world.preset.size() != 1 || world.preset[0] < 'A' || world.preset[0] > 'D') {
            throw vtools::ToolError(worldName + ": preset must be A, B, C or D, not `" +
                                    world.preset + "`");
        }
        // The game numbers stages into worlds by counting, so a short world would shift every
        // later stage into the wrong world.
        if (world.stages.size() != kStagesPerWorld) {
            throw vtools::ToolError(worldName + ": " + std::to_string(world.stages.size()) +
                                    " stages, a world has " + std::to_string(kStagesPerWorld));
        }
        for (std::size_t s = 0; s < world.stages.size(); ++s) {
            const StageRecipe& stage = world.stages[s];
            const std::string problem = StageProblem(stage);
            if (!problem.empty()) {
                throw vtools::ToolError(worldName + " stage " + std::to_string(s + 1) + " \"" +
                                        stage.title + "\" (line " + std::to_string(stage.line) +
                                        "): " + problem);
            }
        }
    }
}

}  // namespace mapgen
