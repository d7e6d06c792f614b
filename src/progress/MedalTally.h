#pragma once

#include <cstdint>

#include "catalogue/Stage.h"
#include "catalogue/StageCatalogue.h"
#include "progress/Player.h"

namespace velmora {

// What the player has earned over a set of stages: stages cleared and gold medals, of how many.
struct MedalTally {
    int cleared = 0;
    int golds = 0;
    int stages = 0;
};

// A stage earns its gold medal with a best time at or under its golden time.
bool HasGold(const Player& player, const Stage& stage);

// Over every stage of the catalogue.
MedalTally TallyOf(const Player& player, const StageCatalogue& catalogue);
// Over the stages of one world.
MedalTally TallyOf(const Player& player, const StageCatalogue& catalogue, std::int32_t world);

}  // namespace velmora
