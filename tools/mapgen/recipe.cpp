/*
 * Parses the text recipes of worlds and stages into WorldRecipe values. ReadWorlds picks the files
 * and their order, and ParseWorld feeds each one line by line to a WorldParser, which sorts lines
 * into comments, shape rows and settings. Stage settings and rows apply to the latest `stage`
 * line, so order within a file matters. Line-level mistakes are reported where they occur, while
 * missing parts can only be noticed in Finish, after the last line.
 */
#include "recipe.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "velmora_tools/recipe.h"

namespace mapgen {

// The single definition of the cell alphabet: the scanner here uses it to reject characters, and
// the clearing check and map writer use it to translate rows. An empty result means the character
// is no cell.
std::optional<ShapeCell> ReadShapeCell(char c) {
    switch (c) {
        case '.':
            return ShapeCell{CellKind::Empty, 0};
        case '#':
            return ShapeCell{CellKind::Picture, 0};
        case '?':
            return ShapeCell{CellKind::Question, 0};
        case 'X':
            return ShapeCell{CellKind::Obstacle, 0};
        // Each cell is one character, so ten needs a letter.
        case 'A':
            return ShapeCell{CellKind::Number, 10};
        default:
            if (c >= '1' && c <= '9') {
                return ShapeCell{CellKind::Number, c - '0'};
            }
            return std::nullopt;
    }
}

namespace {

// The cell characters of a shape row, with spaces and `|` left out, or the first character
// that is no cell.
struct ScannedRow {
    std::string cells;
    std::optional<char> unknown;
};

// Stops at the first unknown character, leaving in cells only what came before it. Callers must
// look at unknown before they use cells.
ScannedRow ScanShapeCells(std::string_view text) {
    ScannedRow row;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '|') {
            continue;
        }
        if (!ReadShapeCell(c)) {
            row.unknown = c;
            return row;
        }
        row.cells += c;
    }
    return row;
}

// `#` both starts a comment and is the picture cell, so a shape row that lost its leading `|`
// would silently become a comment and the stage a row shorter.
bool ReadsAsShapeRow(const std::string& line) {
    const ScannedRow row = ScanShapeCells(line);
    // A lone `#` is allowed as an empty comment, hence more than one cell. "# easy" passes as a
    // comment because `e` is no cell, but "##..##" is refused.
    return !row.unknown && row.cells.size() > 1;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Holds the world being built and the number of the current line. ReadLine must be called for the
// lines in file order, and Finish once after them.
class WorldParser {
  public:
    explicit WorldParser(const std::string& fileName) { world_.file = fileName; }

    void ReadLine(const std::string& raw, int lineNo) {
        lineNo_ = lineNo;
        const std::string line = Trim(raw);
        if (line.empty()) {
            return;
        }
        // Tested before the shape row and setting cases, so a comment does not reach the keyword
        // parser and fail as an unknown setting.
        if (line.front() == '#') {
            if (ReadsAsShapeRow(line)) {
                Fail(
                    "this reads as a shape row: start shape rows with `|`, and comments with `#` "
                    "and words");
            }
            return;
        }
        if (line.front() == '|') {
            ReadShapeRow(line);
            return;
        }
        // The first word is the keyword and the whole rest of the line its value, so titles may
        // contain spaces: "stage A Little Wider" gives "stage" and "A Little Wider".
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        std::string rest;
        std::getline(words, rest);
        ReadSetting(keyword, Trim(rest));
    }

    WorldRecipe Finish() {
        if (world_.title.empty()) {
            Fail("the file has no `world` line");
        }
        if (world_.preset.empty()) {
            Fail("the file has no `preset` line");
        }
        for (const StageRecipe& stage : world_.stages) {
            if (stage.rows.empty()) {
                // Does not go through Fail, which would name the last line of the file; the
                // stage's own line is more useful here.
                throw vtools::ToolError(world_.file + ":" + std::to_string(stage.line) +
                                        ": stage \"" + stage.title + "\" has no shape rows");
            }
            // Zero stands for a difficulty that was not given, so a recipe that writes 0 is
            // refused in the same way.
            if (stage.difficulty == 0) {
                throw vtools::ToolError(world_.file + ":" + std::to_string(stage.line) +
                                        ": stage \"" + stage.title + "\" has no difficulty");
            }
        }
        return world_;
    }

  private:
    [[noreturn]] void Fail(const std::string& message) const {
        throw vtools::ToolError(world_.file + ":" + std::to_string(lineNo_) + ": " + message);
    }

    // The returned reference points into the stages vector and is valid only until the next
    // `stage` line adds an element.
    StageRecipe& CurrentStage() {
        if (world_.stages.empty()) {
            Fail("a stage setting before the first `stage` line");
        }
        return world_.stages.back();
    }

    void ReadSetting(const std::string& keyword, const std::string& value) {
        if (keyword == "world") {
            world_.title = value;
        } else if (keyword == "preset") {
            world_.preset = value;
        } else if (keyword == "stage") {
            StageRecipe stage;
            stage.title = value;
            // Remembered so that Finish can point at this stage once the parser has moved on.
            stage.line = lineNo_;
            world_.stages.push_back(stage);
        } else if (keyword == "difficulty") {
            CurrentStage().difficulty = ReadInteger(value);
        } else if (keyword == "golden") {
            CurrentStage().goldenTime = ReadInteger(value);
        } else if (keyword == "closed") {
            CurrentStage().walls = ReadWalls(value);
        } else {
            Fail("unknown setting `" + keyword + "`");
        }
    }

    int ReadInteger(const std::string& value) const {
        std::size_t used = 0;
        try {
            const int number = std::stoi(value, &used);
            // std::stoi stops quietly at the first character that does not fit: "12x" gives 12
            // with 2 of 3 characters used. Such values fall through to Fail below, as do text
            // without digits and numbers too large for an int, which throw a logic_error.
            if (used == value.size()) {
                return number;
            }
        } catch (const std::logic_error&) {
        }
        Fail("`" + value + "` is not a whole number");
    }

    Walls ReadWalls(const std::string& value) const {
        // The words none and all count only when they are the entire value; in "all top" the loop
        // below meets `all` as a side and fails.
        if (value == "none") {
            return {};
        }
        if (value == "all") {
            return {true, true, true, true};
        }
        Walls walls;
        std::istringstream sides(value);
        std::string side;
        while (sides >> side) {
            // Points at the flag that belongs to the word, or at nothing for an unknown word.
            // Naming a side twice just sets the same flag again.
            bool* closed = side == "top"      ? &walls.top
                           : side == "left"   ? &walls.left
                           : side == "bottom" ? &walls.bottom
                           : side == "right"  ? &walls.right
                                              : nullptr;
            if (closed == nullptr) {
                Fail("`closed` takes none, all or sides among top left bottom right, not `" + side +
                     "`");
            }
            *closed = true;
        }
        return walls;
    }

    void ReadShapeRow(const std::string& line) {
        // Drops the leading `|`; later bars and blanks are skipped by the scan, so "| ##.. |"
        // yields the four cells "##..".
        const ScannedRow row = ScanShapeCells(std::string_view(line).substr(1));
        if (row.unknown) {
            Fail(std::string("unknown cell character `") + *row.unknown + "`");
        }
        const std::string& cells = row.cells;
        StageRecipe& stage = CurrentStage();
        // The first row sets the width of the stage, and later rows must match it. This keeps the
        // shape rectangular, which the code that indexes rows by x and y relies on.
        if (!stage.rows.empty() && cells.size() != stage.rows.front().size()) {
            Fail("shape row of " + std::to_string(cells.size()) + " cells in a shape " +
                 std::to_string(stage.rows.front().size()) + " wide");
        }
        // Only a stage's first row can get here empty, since a later one already fails the width
        // check.
        if (cells.empty()) {
            Fail("empty shape row");
        }
        stage.rows.push_back(cells);
    }

    WorldRecipe world_;
    // Set by ReadLine before anything else, because Fail and new stages both take their line
    // number from it.
    int lineNo_ = 0;
};

}  // namespace

WorldRecipe ParseWorld(const std::string& text, const std::string& fileName) {
    WorldParser parser(fileName);
    std::istringstream lines(text);
    std::string line;
    // Lines count from 1, as editors show them. A carriage return left by Windows line endings is
    // removed later by Trim.
    for (int lineNo = 1; std::getline(lines, line); ++lineNo) {
        parser.ReadLine(line, lineNo);
    }
    return parser.Finish();
}

std::vector<WorldRecipe> ReadWorlds(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified, and a world's position decides the number of its map file.
    // Sorting compares text, not numbers, so "10.txt" comes before "2.txt".
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        throw vtools::ToolError("no stage recipes (*.txt) in " + dir.string());
    }
    std::vector<WorldRecipe> worlds;
    for (const auto& file : files) {
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        worlds.push_back(ParseWorld(text.str(), file.filename().string()));
    }
    return worlds;
}

}  // namespace mapgen
