#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "debug/HumanPlayer.h"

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

// How quickly a person plays: the seconds each kind of step takes. A pair takes its two taps
// and a search that grows with the cells left and shrinks with the pairs in sight:
//
//   pair        = tapPair + look x cells left / pairs in sight x luck  (+ findNumber for numbers)
//   turn        = turn, a tap on a question cell and a look at its picture
//   twin        = tapPair / 2 + recall, the one tap more to the twin it remembers
//   hint        = hint, the button and a tap on the pair it shows; forced hint = forcedHint
//   new deal    = the board's turns + readDeal (a shuffle: a tap more)
//   seconds     = (takeIn + every step) x the play's form, the board's turns added as they are
struct HumanPace {
    const char* name;
    double tapPair;
    double look;
    double findNumber;
    double turn;
    double recall;
    double hint;
    double forcedHint;
    double readDeal;
    double takeIn;
};

// Someone who knows the game and plays for the medal: about 1.2 s a pair on an open board.
inline constexpr HumanPace kGoodPace{"good", 1.2, 0.06, 0.5, 0.8, 0.3, 1.0, 0.8, 1.5, 2.0};
// Someone playing for fun: about 1.5 s a pair.
inline constexpr HumanPace kCasualPace{"casual", 1.5, 0.08, 0.7, 1.0, 0.4, 1.3, 1.0, 2.0, 3.0};

// The seconds the play takes at this pace, as the stage's clock would count them from its start.
double PersonSeconds(const PersonPlay& play, const HumanPace& pace);

// The clock counts whole seconds, and a clear at or under the golden time earns gold.
bool EarnsGold(double seconds, std::int64_t goldenTime);

}  // namespace velmora
