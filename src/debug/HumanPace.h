#pragma once

#include <algorithm>
#include <vector>

#include "debug/StageBot.h"

namespace velmora {

// The middle value once sorted (the upper one of an even count); T{} without values.
template <typename T>
T Median(std::vector<T> values) {
    if (values.empty()) {
        return T{};
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// How long a good player would take for the moves the bot made. The bot sees every listed pair
// at once; a player has to find one, which takes longer the more cells there are to look over
// for each pair on offer:
//
//   per move   = 1 s (two taps) + 0.06 s x cells left / pairs offered
//                + 1 s when a question cell has to be turned + 0.5 s to find the next number
//   forced hint = 1 s (the glowing pair, one tap)
//   seconds    = 3 s to take in the board + the moves + 1.5 s to read each new deal
//                + the shuffle turns the bot waited for
double HumanSeconds(const BotPlay& play);

// The gold medal time for a set of plays of one stage: the median human time rounded up to a
// multiple of 5 seconds; 0 without plays.
int PaceGoldenTime(const std::vector<BotPlay>& plays);

}  // namespace velmora
