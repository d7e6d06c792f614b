/*
 * Writes the parsed worlds as the JSON map files the game loads. WriteMapFiles clears out surplus
 * files and then saves one text per world; MapFileText strings the stages together, WriteStage
 * emits a stage's settings and WriteMap its cells. The JSON is streamed by hand, which keeps each
 * map row on its own line, so commas and brackets must be balanced across these functions.
 */
#include "map_file.h"

#include <regex>
#include <sstream>

#include "golden_time.h"
#include "velmora_tools/recipe.h"

namespace mapgen {

namespace {

constexpr int kQuestionBase = 1000;
constexpr int kNumberBase = 5300;
constexpr int kObstacle = 9001;

// Cell values as the game reads them. Pictures are only placeholders: the game pairs normal
// cells in reading order and deals the pictures of normal and question cells itself.
class CellValues {
  public:
    int Next(char c) {
        const ShapeCell cell = ReadShapeCell(c).value_or(ShapeCell{});
        switch (cell.kind) {
            case CellKind::Picture:
                // Integer division gives two cells in a row the same value: the first four normal
                // cells become 1, 1, 2, 2. Question cells count separately and become 1001, 1001,
                // 1002, 1002.
                return 1 + normals_++ / 2;
            case CellKind::Question:
                return kQuestionBase + 1 + questions_++ / 2;
            case CellKind::Number:
                return kNumberBase + cell.number;
            case CellKind::Obstacle:
                return kObstacle;
            case CellKind::Empty:
                break;
        }
        return 0;
    }

  private:
    int normals_ = 0;
    int questions_ = 0;
};

// An output stream prints a bool as 1 or 0 by default, which is not a JSON boolean.
const char* Bool(bool value) {
    return value ? "true" : "false";
}

// The game reads the cell at column x, row y from Map[y + 1][x + 1], so the map carries a
// leading row and a leading column that are never read.
void WriteMap(std::ostringstream& out, const StageRecipe& stage) {
    // This opens the unread row with Width() + 1 zeros, the extra one standing for the unread
    // column; each later row starts with its own 0.
    out << "\"Map\":[[0";
    for (int x = 0; x < stage.Width(); ++x) {
        out << ",0";
    }
    out << "]";
    // A fresh counter per stage, so pair numbering starts over in each map.
    CellValues values;
    for (const std::string& row : stage.rows) {
        out << ",\n  [0";
        for (const char c : row) {
            out << "," << values.Next(c);
        }
        out << "]";
    }
    out << "]";
}

void WriteStage(std::ostringstream& out, const StageRecipe& stage, const std::string& preset) {
    const Walls& w = stage.walls;
    out << "{\"X\":" << stage.Width() << ",\"Y\":" << stage.Height()
        << ",\"CropX\":0,\"CropY\":0,\"Difficulty\":" << stage.difficulty
        << ",\"WallTop\":" << Bool(w.top) << ",\"WallLeft\":" << Bool(w.left)
        << ",\"WallBottom\":" << Bool(w.bottom) << ",\"WallRight\":" << Bool(w.right)
        << ",\"ADStage\":false,\n ";
    WriteMap(out, stage);
    out << ",\n \"GoldenTime\":" << GoldenTimeOf(stage) << ",\"ColorPreset\":\"" << preset << "\"}";
}

}  // namespace

std::string MapFileName(std::size_t worldIndex) {
    return "map.csv." + std::to_string(worldIndex) + ".txt";
}

std::string MapFileText(const WorldRecipe& world) {
    std::ostringstream out;
    out << "[\n";
    for (std::size_t i = 0; i < world.stages.size(); ++i) {
        out << (i == 0 ? "" : ",\n");
        WriteStage(out, world.stages[i], world.preset);
    }
    out << "\n]\n";
    return out.str();
}

void WriteMapFiles(const std::vector<WorldRecipe>& worlds, const std::filesystem::path& outDir) {
    // Must come before the scan below, as directory_iterator throws when the folder does not
    // exist.
    std::filesystem::create_directories(outDir);
    const std::regex mapFile(R"(map\.csv\.(\d+)\.txt)");
    for (const auto& entry : std::filesystem::directory_iterator(outDir)) {
        std::smatch match;
        // The match results point into this string, so it has to be a named variable that outlives
        // them.
        const std::string name = entry.path().filename().string();
        // Indexes start at 0, so with three worlds map.csv.3.txt is removed while 0 to 2 stay and
        // are overwritten below. Files with other names are left alone.
        if (std::regex_match(name, match, mapFile) && std::stoul(match[1]) >= worlds.size()) {
            std::filesystem::remove(entry.path());
        }
    }
    for (std::size_t i = 0; i < worlds.size(); ++i) {
        vtools::WriteTextFile(outDir / MapFileName(i), MapFileText(worlds[i]));
    }
}

}  // namespace mapgen
