#pragma once

#include <cstdint>

namespace velmora {

// Every sound effect and music track of the game.
enum class SFX : std::int32_t {
    Ok = 0,
    Cancel = 1,
    StageClear = 2,
    StageGoldTag = 3,
    BlockShuffle1 = 4,
    BlockPress = 5,
    BlockConnected = 6,
    Navigation = 7,
    Intro = 8,
    BGM1 = 9,
    BGM2 = 10,
    BGM3 = 11,
    BGM4 = 12,
    BGM5 = 13,
    Temp = 14,
    Hint = 15,
    Babo1 = 16,
    Babo2 = 17,
    Babo3 = 18,
};

}  // namespace velmora
