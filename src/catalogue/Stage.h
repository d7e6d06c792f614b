#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

// Stages come in worlds of fifteen: the catalogue numbers them so, and progress moves through them
// so.
inline constexpr std::int32_t STAGES_PER_WORLD = 15;

// A stage's number counted through all the worlds, from 1.
inline constexpr std::int32_t StageIndex(std::int32_t world, std::int32_t stage) {
    return (world - 1) * STAGES_PER_WORLD + stage;
}

// One stage as the map files describe it, plus what the loader computes.
struct Stage {
    std::int32_t Index = 0;
    std::int32_t No = 0;
    std::int32_t WorldNo = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t CropX = 0;
    std::int32_t CropY = 0;
    std::int32_t Difficulty = 0;
    bool WallTop = false;
    bool WallLeft = false;
    bool WallBottom = false;
    bool WallRight = false;
    bool ADStage = false;
    // The raw map: rows of cell values, read with an offset of one in both directions.
    std::vector<std::vector<std::int32_t>> Map;
    // The playing area, indexed [column][row].
    std::vector<std::vector<std::int32_t>> MapConverted;
    std::int64_t GoldenTime = 0;
    std::optional<std::string> ColorPreset;
};

// The raw map value under column x and row y of the playing area (after the crop and the offset of
// one), or none where the map has no such cell.
std::optional<std::int32_t> RawMapCell(const Stage& stage, std::int32_t x, std::int32_t y);

// The board's grid around a playing area of sizeX by sizeY: one empty row or column beyond each
// side of the stage that has no wall.
std::pair<std::int32_t, std::int32_t> GridSize(const Stage& stage, std::int32_t sizeX,
                                               std::int32_t sizeY);

}  // namespace velmora
