/*
 * Writes the world texts the map tests parse, and turns a finished record back into recipe rows
 * for comparison.
 */
#include "stage_text.h"

namespace mapgen_test {

std::string WorldWith(int replaced, const std::string& stageText) {
    std::string text = "world Test\npreset A\n";
    // Positions run from 1 to 15, so 0 replaces nothing.
    for (int s = 1; s <= 15; ++s) {
        text +=
            s == replaced ? stageText : "stage Plain\ndifficulty 5\n|####\n|####\n|####\n|####\n";
    }
    return text;
}

namespace {

// Pair numbers are lost on purpose: 1 and 700 both give `#`. Number cells keep their digit, as
// 5303 gives `3`.
char CharOf(int value) {
    if (value >= 1 && value <= 1000) {
        return '#';
    }
    if (value >= 1001 && value <= 2000) {
        return '?';
    }
    if (value >= 5301 && value <= 5309) {
        return static_cast<char>('0' + value - 5300);
    }
    if (value == 5310) {
        return 'A';
    }
    if (value == 9001 || value == 9002) {
        return 'X';
    }
    // Takes 0 and also values outside the ranges above.
    return '.';
}

}  // namespace

std::vector<std::string> ShapeReadBack(const nlohmann::json& record) {
    const auto& map = record.at("Map");
    const int cropX = record.at("CropX");
    const int cropY = record.at("CropY");
    std::vector<std::string> rows;
    for (int y = 0; y < record.at("Y").get<int>(); ++y) {
        std::string row;
        for (int x = 0; x < record.at("X").get<int>(); ++x) {
            row += CharOf(map.at(cropY + y + 1).at(cropX + x + 1).get<int>());
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace mapgen_test
