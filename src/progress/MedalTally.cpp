/*
 * Counts clears and golds by walking the catalogue's stages and looking each one up in the
 * player's records. Both TallyOf overloads share one loop and differ only in which stages they let
 * in, so a record for a stage the catalogue lacks adds nothing.
 */
#include "progress/MedalTally.h"

namespace velmora {

namespace {

template <typename Counted>
MedalTally Tally(const Player& player, const StageCatalogue& catalogue, Counted counted) {
    MedalTally tally;
    for (const auto& stage : catalogue.stages()) {
        if (!counted(*stage)) {
            continue;
        }
        ++tally.stages;
        tally.cleared += player.GetClearHistory(stage->WorldNo, stage->No) ? 1 : 0;
        tally.golds += HasGold(player, *stage) ? 1 : 0;
    }
    return tally;
}

}  // namespace

bool HasGold(const Player& player, const Stage& stage) {
    // A stage never cleared has no record and so no gold.
    const ClearHistory* record = player.GetClearHistory(stage.WorldNo, stage.No);
    return record && record->clearedTime <= static_cast<double>(stage.GoldenTime);
}

MedalTally TallyOf(const Player& player, const StageCatalogue& catalogue) {
    return Tally(player, catalogue, [](const Stage&) { return true; });
}

MedalTally TallyOf(const Player& player, const StageCatalogue& catalogue, std::int32_t world) {
    return Tally(player, catalogue, [world](const Stage& stage) { return stage.WorldNo == world; });
}

}  // namespace velmora
