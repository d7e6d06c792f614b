/*
 * Turns a recorded play into seconds by pricing each step at a given pace and adding the results,
 * then compares a time with the gold limit.
 */
#include "debug/HumanPace.h"

#include <cmath>

namespace velmora {

namespace {

double StepSeconds(const PersonStep& step, const HumanPace& pace) {
    using Kind = PersonStep::Kind;
    switch (step.kind) {
        case Kind::Pair: {
            // A Pair step can carry no seen pairs, so 1 stands in to avoid dividing by zero. At
            // the good pace, 40 cells, 4 pairs and luck 1 give 1.2 + 0.06 x 40 / 4 = 1.8 s.
            const int inSight = std::max(step.seenPairs, 1);
            return pace.tapPair + pace.look * step.cellsLeft / inSight * step.luck +
                   (step.numbered ? pace.findNumber : 0.0);
        }
        case Kind::Turn:
            return pace.turn;
        case Kind::TwinOfTurn:
            return pace.tapPair / 2 + pace.recall * step.luck;
        case Kind::Hint:
            return pace.hint;
        case Kind::ForcedHint:
            return pace.forcedHint;
        case Kind::Shuffle:
            return pace.tapPair / 2 + step.waitSeconds + pace.readDeal;
        case Kind::NewDeal:
            return step.waitSeconds + pace.readDeal;
    }
    return 0;
}

}  // namespace

double PersonSeconds(const PersonPlay& play, const HumanPace& pace) {
    double seconds = pace.takeIn;
    double waits = 0;
    for (const PersonStep& step : play.steps) {
        // StepSeconds includes the wait, so it is taken out here to keep form from scaling it.
        seconds += StepSeconds(step, pace) - step.waitSeconds;
        waits += step.waitSeconds;
    }
    // The board's turns take as long whoever waits for them.
    return seconds * play.form + waits;
}

bool EarnsGold(double seconds, std::int64_t goldenTime) {
    // With a golden time of 60, 60.9 s still earns gold and 61.0 s does not.
    return std::floor(seconds) <= static_cast<double>(goldenTime);
}

}  // namespace velmora
