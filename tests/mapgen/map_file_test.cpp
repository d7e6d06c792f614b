/*
 * Builds world recipes as text, parses them, turns them into JSON map files and checks what comes
 * out. Most tests look at the first record of the array through FirstRecord, so the stage under
 * test goes in at position 1. The golden time tests compare estimates between stages that differ
 * in one respect, and the last test writes real files into a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "golden_time.h"
#include "map_file.h"
#include "recipe.h"
#include "stage_text.h"

namespace mapgen_test {
namespace {

using nlohmann::json;

// Every kind of cell, with two sides closed so the wall keys are told apart.
const char* const kMixedStage =
    "stage Mixed\n"
    "difficulty 3\n"
    "closed top right\n"
    "| 1 # ? . A |\n"
    "| # X X # # |\n"
    "| 1 ? # . A |\n";

// Only parses and never validates, so a stage that breaks the board rules can still be turned into
// a record here.
json FirstRecord(const std::string& worldText) {
    const mapgen::WorldRecipe world = mapgen::ParseWorld(worldText, "w.txt");
    return json::parse(mapgen::MapFileText(world)).at(0);
}

TEST(MapFile, ReadingWithTheOffsetOfOneGivesBackTheShape) {
    const json record = FirstRecord(WorldWith(1, kMixedStage));
    EXPECT_EQ(ShapeReadBack(record), (std::vector<std::string>{"1#?.A", "#XX##", "1?#.A"}));
    // X and Y give the recipe's own 5 x 3 shape, without the padding that makes Map 6 x 4.
    EXPECT_EQ(record.at("X"), 5);
    EXPECT_EQ(record.at("Y"), 3);
    EXPECT_EQ(record.at("WallTop"), true);
    EXPECT_EQ(record.at("WallLeft"), false);
    EXPECT_EQ(record.at("WallBottom"), false);
    EXPECT_EQ(record.at("WallRight"), true);
    EXPECT_EQ(record.at("Difficulty"), 3);
    EXPECT_EQ(record.at("ColorPreset"), "A");
    EXPECT_EQ(record.at("ADStage"), false);
}

TEST(MapFile, PaddingRowAndColumnAreEmpty) {
    // The array is copied out, because the record it belongs to is a temporary that ends with this
    // statement.
    const json map = FirstRecord(WorldWith(1, kMixedStage)).at("Map");
    ASSERT_EQ(map.size(), 4u);
    EXPECT_EQ(map.at(0), json::array({0, 0, 0, 0, 0, 0}));
    for (const json& row : map) {
        ASSERT_EQ(row.size(), 6u);
        EXPECT_EQ(row.at(0), 0);
    }
}

TEST(MapFile, NormalCellsComeInPairsInReadingOrder) {
    const json map = FirstRecord(WorldWith(1, kMixedStage)).at("Map");
    std::vector<int> normals;
    for (const json& row : map) {
        for (const json& cell : row) {
            // Plain `#` cells hold 1 to 1000; empty cells are 0 and the other kinds lie above
            // 1000.
            if (cell.get<int>() >= 1 && cell.get<int>() <= 1000) {
                normals.push_back(cell.get<int>());
            }
        }
    }
    // The stage has five `#` cells: two full pairs, and a fifth that carries the number 3 with no
    // other `#` to match it.
    EXPECT_EQ(normals, (std::vector<int>{1, 1, 2, 2, 3}));
}

TEST(MapFile, GoldenTimeIsTheRecipesOrTheEstimate) {
    const std::string stage = "stage G\ndifficulty 4\n|####\n|####\n";
    EXPECT_EQ(FirstRecord(WorldWith(1, "stage G\ndifficulty 4\ngolden 77\n|####\n|####\n"))
                  .at("GoldenTime"),
              77);
    // Parsed a second time because the estimate works on the recipe, while FirstRecord hands back
    // only JSON.
    const mapgen::WorldRecipe world = mapgen::ParseWorld(WorldWith(1, stage), "w.txt");
    EXPECT_EQ(FirstRecord(WorldWith(1, stage)).at("GoldenTime"),
              mapgen::EstimateGoldenTime(world.stages.front()));
}

// The same board takes longer when it offers fewer pairs, hides pictures or closes its sides.
TEST(GoldenTime, GrowsWithWhatMakesAStageHarder) {
    auto estimate = [](const std::string& stage) {
        return mapgen::EstimateGoldenTime(
            mapgen::ParseWorld(WorldWith(1, stage), "w.txt").stages.front());
    };
    const std::string rows = "|######\n|######\n|######\n|######\n";
    // The baseline has 24 cells and open sides; each variant below changes one thing and must come
    // out strictly higher.
    const int easy = estimate("stage S\ndifficulty 8\n" + rows);
    EXPECT_GT(estimate("stage S\ndifficulty 2\n" + rows), easy);
    EXPECT_GT(estimate("stage S\ndifficulty 8\nclosed all\n" + rows), easy);
    EXPECT_GT(estimate("stage S\ndifficulty 8\n|??????\n|??????\n|######\n|######\n"), easy);
    EXPECT_EQ(easy % 5, 0);
    EXPECT_GE(estimate("stage S\ndifficulty 1\n|##\n"), 5);
}

TEST(MapFile, WritingRemovesMapFilesOfWorldsThatAreGone) {
    const auto dir = std::filesystem::temp_directory_path() / "mapgen_stale_test";
    // Clears what an interrupted earlier run may have left, so that only the two files made here
    // can affect the result.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The unnamed stream closes at the end of the statement, so the file is on disk before the
    // maps are written.
    std::ofstream(dir / "map.csv.1.txt") << "[]";
    std::ofstream(dir / "notes.txt") << "kept";

    // No stage has position 0, so all fifteen stay plain. One world yields only map file 0, which
    // leaves file 1 without a world.
    mapgen::WriteMapFiles({mapgen::ParseWorld(WorldWith(0, ""), "w.txt")}, dir);

    EXPECT_TRUE(std::filesystem::exists(dir / "map.csv.0.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "map.csv.1.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir / "notes.txt"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace mapgen_test
