#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "catalogue/Stage.h"

namespace velmora {

// What a stage holds, counted from its converted map, and the board grid it needs.
struct StageCensus {
    int pictures = 0;  // normal and question cells
    int questions = 0;
    int numbered = 0;
    int obstacles = 0;
    // Picture cells of the raw map's playing area, before the loader evens the count.
    int rawPictures = 0;
    // Cells per number value (5301..5310).
    std::map<std::int32_t, int> numberCells;
    int gridX = 0;
    int gridY = 0;
};

StageCensus CountStage(const Stage& stage);

// Why the stage breaks the rules of a playable map, one reason each; empty when it keeps them.
// Whether a pair can ever be removed needs the board and is checked by the bot.
std::vector<std::string> MapProblems(const StageCensus& census);

}  // namespace velmora
