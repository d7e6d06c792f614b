#pragma once

#include <cstdint>
#include <vector>

#include "catalogue/Stage.h"

namespace velmora {

// One move of a bot play, as a human pace model needs it.
struct BotMove {
    int offeredPairs = 0;     // removable pairs the board listed when the move was made
    int cellsLeft = 0;        // cells still to be removed before the move
    bool forcedHint = false;  // the stuck board's hint pair, removed with one touch
    bool question = false;    // a question cell was one of the two
    bool numbered = false;
};

struct BotPlay {
    bool finished = false;
    // Whether any two cells could ever be removed together on the dealt board.
    bool pairPossible = false;
    // Removable pairs after each deal: the set-up, every re-deal and every shuffle.
    std::vector<int> dealtPairs;
    int redeals = 0;
    int forcedHints = 0;
    int shuffles = 0;
    std::vector<BotMove> moves;
    // Game time from the end of the face-up turn to the clear (or to giving up).
    double gameSeconds = 0;
    // The part of it the board was busy (shuffle turns) and the bot had to wait.
    double busySeconds = 0;
};

// Plays the stage once with the board's rules on the rules core, the way a quick player would:
// set-up, start, then always one of the listed pairs, picked by the seed, removing forced hints
// with one touch and shuffling when nothing is offered. Every random choice of the board and the
// bot follows the seed, and the board's draws and frames are those of the game's own board, so
// a play here is the play the game would give.
BotPlay PlayStage(const Stage& stage, std::uint64_t seed);

}  // namespace velmora
