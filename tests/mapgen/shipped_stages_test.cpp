#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "recipe.h"
#include "stage_rules.h"
#include "stage_text.h"

namespace mapgen_test {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = VELMORA_ASSETS_DIR;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::set<std::string> FileNames(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A designer who edits a recipe must regenerate: the committed maps are what the game ships.
TEST(ShippedStages, MapFilesAreUpToDateWithTheRecipes) {
    const fs::path out = fs::temp_directory_path() / "mapgen_fresh_maps";
    fs::remove_all(out);
    const std::string command = std::string("\"") + VELMORA_MAPGEN + "\" \"" +
                                (kAssets / "stages").string() + "\" \"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const fs::path committed = kAssets / "maps";
    ASSERT_EQ(FileNames(out), FileNames(committed))
        << "run: cmake --build <build> --target velmora_maps";
    for (const std::string& name : FileNames(out)) {
        EXPECT_TRUE(ReadBytes(out / name) == ReadBytes(committed / name))
            << name << " is stale; run: cmake --build <build> --target velmora_maps";
    }
    fs::remove_all(out);
}

class ShippedWorlds : public testing::Test {
  protected:
    void SetUp() override { worlds_ = mapgen::ReadWorlds(kAssets / "stages"); }

    nlohmann::json MapFile(std::size_t world) const {
        std::ifstream in(kAssets / "maps" / ("map.csv." + std::to_string(world) + ".txt"));
        return nlohmann::json::parse(in);
    }

    std::vector<mapgen::WorldRecipe> worlds_;
};

TEST_F(ShippedWorlds, EveryStageReadsBackAsItsRecipe) {
    for (std::size_t w = 0; w < worlds_.size(); ++w) {
        const nlohmann::json records = MapFile(w);
        ASSERT_EQ(records.size(), worlds_[w].stages.size()) << "world " << w + 1;
        for (std::size_t s = 0; s < records.size(); ++s) {
            EXPECT_EQ(ShapeReadBack(records[s]), worlds_[w].stages[s].rows)
                << "world " << w + 1 << " stage " << s + 1;
        }
    }
}

// What a player should feel over the whole game: enough content, the background and music
// changing with every world, and boards that never get easier from one world to the next.
TEST_F(ShippedWorlds, ProgressAcrossTheGame) {
    ASSERT_GE(worlds_.size(), 10u);
    std::set<std::string> presets;
    for (std::size_t w = 0; w < worlds_.size(); ++w) {
        const auto& stages = worlds_[w].stages;
        presets.insert(worlds_[w].preset);
        if (w == 0) {
            continue;
        }
        const auto& before = worlds_[w - 1].stages;
        EXPECT_NE(worlds_[w].preset, worlds_[w - 1].preset) << "world " << w + 1;
        EXPECT_LE(stages.front().difficulty, before.front().difficulty) << "world " << w + 1;
        EXPECT_LE(stages.back().difficulty, before.back().difficulty) << "world " << w + 1;
    }
    EXPECT_EQ(presets, (std::set<std::string>{"A", "B", "C", "D"}));
}

// Portrait screens reward tall boards: a 12 x 9 grid draws its tiles at 0.95 where 9 x 12 gets
// 1.15, so every shipped board stands upright enough to get the largest scale its cells allow.
TEST_F(ShippedWorlds, EveryBoardDrawsItsTilesAsLargeAsItsCellsAllow) {
    for (std::size_t w = 0; w < worlds_.size(); ++w) {
        for (std::size_t s = 0; s < worlds_[w].stages.size(); ++s) {
            const mapgen::BoardGrid grid = mapgen::GridOf(worlds_[w].stages[s]);
            EXPECT_EQ(grid.scale, mapgen::LargestScaleFor(grid.width * grid.height))
                << "world " << w + 1 << " stage " << s + 1 << ": " << grid.width << " x "
                << grid.height;
        }
    }
}

// A world teaches from a small board and climbs; a golden time that more than doubles from one
// stage to the next is a wall, not a climb.
TEST_F(ShippedWorlds, EachWorldOpensSmallAndClimbsWithoutJumps) {
    constexpr int kLargestOpening = 30;
    for (std::size_t w = 0; w < worlds_.size(); ++w) {
        const auto& stages = worlds_[w].stages;
        EXPECT_LE(mapgen::CountCells(stages.front()).pictures, kLargestOpening)
            << "world " << w + 1;
        for (std::size_t s = 1; s < stages.size(); ++s) {
            ASSERT_TRUE(stages[s].goldenTime && stages[s - 1].goldenTime)
                << "world " << w + 1 << " stage " << s + 1 << " has no measured golden time";
            EXPECT_LE(*stages[s].goldenTime, 2 * *stages[s - 1].goldenTime)
                << "world " << w + 1 << " stage " << s + 1;
        }
    }
}

// A climb with breathers: after at most five stages that take as long as the one before or
// longer comes one that takes less (golden times are measured, so they say how long a stage takes).
TEST_F(ShippedWorlds, AnEasierStageFollowsAtMostFiveHarderOnes) {
    constexpr int kMostHarderInARow = 5;
    for (std::size_t w = 0; w < worlds_.size(); ++w) {
        const auto& stages = worlds_[w].stages;
        int harder = 0;
        for (std::size_t s = 1; s < stages.size(); ++s) {
            ASSERT_TRUE(stages[s].goldenTime && stages[s - 1].goldenTime);
            harder = *stages[s].goldenTime < *stages[s - 1].goldenTime ? 0 : harder + 1;
            EXPECT_LE(harder, kMostHarderInARow) << "world " << w + 1 << " stage " << s + 1;
        }
    }
}

// The first hour: world 1's boards stay small, and something other than a full open rectangle
// (a hole, a closed side, a stone, a number, a question cell) comes within its first ten stages.
TEST_F(ShippedWorlds, TheFirstWorldStaysSmallAndSoonBringsSomethingNew) {
    constexpr int kLargestFirstWorldBoard = 40;
    constexpr std::size_t kFirstNewThingBy = 10;
    ASSERT_FALSE(worlds_.empty());
    const auto& stages = worlds_.front().stages;
    std::size_t firstNew = stages.size() + 1;
    for (std::size_t s = 0; s < stages.size(); ++s) {
        const mapgen::CellCounts cells = mapgen::CountCells(stages[s]);
        EXPECT_LE(cells.pictures + cells.NumberedCells(), kLargestFirstWorldBoard)
            << "stage " << s + 1;
        const bool plain =
            stages[s].walls.ClosedCount() == 0 &&
            std::all_of(stages[s].rows.begin(), stages[s].rows.end(), [](const std::string& row) {
                return row.find_first_not_of('#') == std::string::npos;
            });
        if (!plain && firstNew > stages.size()) {
            firstNew = s + 1;
        }
    }
    EXPECT_LE(firstNew, kFirstNewThingBy);
}

TEST_F(ShippedWorlds, DifficultyNeverRisesWithinAWorld) {
    for (std::size_t w = 0; w < worlds_.size(); ++w) {
        const auto& stages = worlds_[w].stages;
        for (std::size_t s = 1; s < stages.size(); ++s) {
            EXPECT_LE(stages[s].difficulty, stages[s - 1].difficulty)
                << "world " << w + 1 << " stage " << s + 1;
        }
    }
}

}  // namespace
}  // namespace mapgen_test
