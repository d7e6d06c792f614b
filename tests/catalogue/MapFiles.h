#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace velmora::testing {

// A small valid stage record: 2 x 1 cells holding one pair.
inline nlohmann::json PairStage(int difficulty = 1) {
    return {{"X", 2}, {"Y", 1}, {"Difficulty", difficulty}, {"Map", {{0, 0, 0}, {0, 3, 3}}}};
}

// The text of a map file with count records, their Difficulty numbered from first.
inline std::string MapFileOf(int count, int first = 1) {
    nlohmann::json records = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        records.push_back(PairStage(first + i));
    }
    return records.dump();
}

}  // namespace velmora::testing
