#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace velmora::testing {

// Stage records whose board has nothing that could ever be removed: played, each would deal anew
// for ever with the clock running. The game and the stage checker must both refuse them.
struct NeverEndingStage {
    const char* name;
    nlohmann::json record;
};

// One row of cells behind the offset row and column the loader skips, all four sides walled or
// all open.
inline nlohmann::json RowStage(const std::vector<int>& row, bool walled) {
    nlohmann::json cells = nlohmann::json::array({0});
    for (int value : row) {
        cells.push_back(value);
    }
    return {{"X", row.size()},     {"Y", 1},
            {"Difficulty", 1},     {"WallTop", walled},
            {"WallLeft", walled},  {"WallBottom", walled},
            {"WallRight", walled}, {"Map", {nlohmann::json::array(), cells}}};
}

inline std::vector<NeverEndingStage> NeverEndingStages() {
    nlohmann::json cropped = RowStage({4, 4}, false);
    cropped["CropX"] = 50;
    return {
        {"AllEmpty", RowStage({0, 0, 0}, false)},
        {"OneCell", RowStage({4}, false)},
        {"OnlyStones", RowStage({9001, 9002, 9001}, false)},
        {"OnlyUnknownCodes", RowStage({3000, 3000, 7000, 7000}, false)},
        {"NoMap", {{"X", 2}, {"Y", 1}, {"Difficulty", 1}}},
        {"EmptyMap", {{"X", 10}, {"Y", 13}, {"Difficulty", 1}, {"Map", nlohmann::json::array()}}},
        {"CropFarOutsideTheMap", cropped},
        {"PicturesWalledApart", RowStage({5, 9001, 5}, true)},
        {"NumbersWalledApart", RowStage({5301, 9001, 5301}, true)},
    };
}

}  // namespace velmora::testing
