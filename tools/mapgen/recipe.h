#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mapgen {

enum class CellKind { Empty, Picture, Question, Number, Obstacle };

// One character of a recipe's shape: `.` empty, `#` picture, `?` question, `1`..`9` and `A`
// numbered 1..10, `X` obstacle.
struct ShapeCell {
    CellKind kind = CellKind::Empty;
    int number = 0;  // 1..10 for a numbered cell
};
std::optional<ShapeCell> ReadShapeCell(char c);

// Which sides of a stage are closed. An open side gets an empty row or column on the board, so
// paths may run around the pictures there.
struct Walls {
    bool top = false;
    bool left = false;
    bool bottom = false;
    bool right = false;
    int ClosedCount() const { return top + left + bottom + right; }
};

struct StageRecipe {
    std::string title;
    int line = 0;  // where the stage starts in its recipe file, for messages
    int difficulty = 0;
    Walls walls;
    std::optional<int> goldenTime;  // seconds; estimated when the recipe leaves it out
    std::vector<std::string> rows;  // the shape, one character per cell, spaces removed
    int Width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
    int Height() const { return static_cast<int>(rows.size()); }
};

struct WorldRecipe {
    std::string file;
    std::string title;
    std::string preset;
    std::vector<StageRecipe> stages;
};

// Reads one world from recipe text; syntax errors throw vtools::ToolError naming file and line.
WorldRecipe ParseWorld(const std::string& text, const std::string& fileName);

// Every *.txt of the folder, in file name order: that order numbers the worlds.
std::vector<WorldRecipe> ReadWorlds(const std::filesystem::path& dir);

}  // namespace mapgen
