#pragma once

#include <map>
#include <vector>

#include "recipe.h"

namespace mapgen {

inline constexpr int kStagesPerWorld = 15;
inline constexpr int kMaxPictureCells = 100;  // two cells for each of the 50 pictures
inline constexpr float kCellSize = 60.0f;
inline constexpr float kBoardAreaWidth = 720.0f;
inline constexpr float kBoardAreaHeight = 960.0f;  // the game screen less its top and bottom bars

struct CellCounts {
    int pictures = 0;  // normal and question cells: both are dealt pictures
    int questions = 0;
    int obstacles = 0;
    std::map<int, int> numbers;  // number -> cells carrying it
    int NumberedCells() const;
    int Pairs() const { return (pictures + NumberedCells()) / 2; }
};
CellCounts CountCells(const StageRecipe& stage);

// The board the game builds: the shape plus an empty row or column on each open side.
struct BoardGrid {
    int width = 0;
    int height = 0;
    float scale = 1.0f;
};
BoardGrid GridOf(const StageRecipe& stage);

// The largest scale any board of at least this many cells gets: the one that stands upright,
// as many rows taller than wide as the width still decides. A board drawn smaller than this
// wastes the portrait screen on a shape that could have been turned or narrowed.
float LargestScaleFor(int cells);

// Throws vtools::ToolError naming the world and stage of the first rule a recipe breaks.
void ValidateWorlds(const std::vector<WorldRecipe>& worlds);

// The daily board picks one of its layouts by the date; fewer would repeat within a month.
inline constexpr std::size_t kMinDailyLayouts = 30;
// The daily layouts keep every rule of a stage but the world's count of stages.
void ValidateDailyLayouts(const WorldRecipe& daily);

}  // namespace mapgen
