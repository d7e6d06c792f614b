#pragma once

#include <cstdint>
#include <vector>

#include "catalogue/Stage.h"

namespace velmora {

// One thing a person does during a play, as a pace needs it to give it a time.
struct PersonStep {
    enum class Kind {
        Pair,        // finds a pair it can see and taps both cells
        Turn,        // taps a question cell to see what it hides
        TwinOfTurn,  // the cell just turned has a twin it knows: one more tap
        Hint,        // asks for a hint and taps the pair it shows
        ForcedHint,  // taps the pair the stuck board shows
        Shuffle,     // nothing to take: presses shuffle
        NewDeal,     // the board deals anew by itself after a match left it stuck
    };
    Kind kind = Kind::Pair;
    int cellsLeft = 0;  // cells still to be removed before the step
    int seenPairs = 0;  // pairs the person could see and take (Pair)
    bool numbered = false;
    // How long this search took against an average one: a person is quicker or slower by turns.
    double luck = 1;
    // The board's turns that have to end before the next touch (Shuffle, NewDeal).
    double waitSeconds = 0;
};

struct PersonPlay {
    bool finished = false;
    // How quick the person is in this play against its usual pace: nobody plays alike each time.
    double form = 1;
    std::vector<PersonStep> steps;
    int turns = 0;
    int hints = 0;
};

// Plays the stage once on the rules core as a person does, who sees only what the screen shows:
// a question cell's picture stays unknown until the person taps it (which takes the selection),
// and is remembered until the board is dealt anew, when the pictures move. The person takes a
// pair it can see, picked by the seed; with none in sight it asks for a hint while it has any
// of the stage's nine, and else turns a question cell, one that paths can reach first. The
// board's draws follow the seed as in the stage bot's plays, and what the person does depends
// on no pace, so one play times for every pace.
PersonPlay PlayAsPerson(const Stage& stage, std::uint64_t seed);

}  // namespace velmora
