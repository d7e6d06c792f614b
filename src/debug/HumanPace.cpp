/*
 * Estimates how long a person would need for plays recorded by the bot, and turns the median of
 * several plays into a gold time. HumanSeconds adds up the fixed costs and MoveSeconds for each
 * move.
 */
#include "debug/HumanPace.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr double kTakeInBoard = 3.0;
constexpr double kTaps = 1.0;
constexpr double kLookPerCellAndOffer = 0.06;
constexpr double kTurnQuestion = 1.0;
constexpr double kFindNumber = 0.5;
constexpr double kForcedHint = 1.0;
constexpr double kReadNewDeal = 1.5;
constexpr int kRoundTo = 5;

double MoveSeconds(const BotMove& move) {
    if (move.forcedHint) {
        return kForcedHint;
    }
    // Keeps the division below from meeting zero when no pair was offered.
    const int offered = std::max(move.offeredPairs, 1);
    // With 40 cells left and 4 pairs, looking takes 0.06 x 40 / 4 = 0.6 seconds, so a plain move
    // costs 1.6.
    return kTaps + kLookPerCellAndOffer * move.cellsLeft / offered +
           (move.question ? kTurnQuestion : 0.0) + (move.numbered ? kFindNumber : 0.0);
}

}  // namespace

double HumanSeconds(const BotPlay& play) {
    double seconds = kTakeInBoard + play.busySeconds +
                     kReadNewDeal * static_cast<double>(play.redeals + play.shuffles);
    for (const BotMove& move : play.moves) {
        seconds += MoveSeconds(move);
    }
    return seconds;
}

int PaceGoldenTime(const std::vector<BotPlay>& plays) {
    if (plays.empty()) {
        return 0;
    }
    std::vector<double> seconds;
    for (const BotPlay& play : plays) {
        seconds.push_back(HumanSeconds(play));
    }
    const double median = Median(seconds);
    // A median of 61.2 gives 12.24, rounded up to 13, and so 65; exactly 60 stays 60.
    return static_cast<int>(std::ceil(median / kRoundTo)) * kRoundTo;
}

}  // namespace velmora
