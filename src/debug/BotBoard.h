#pragma once

#include <cstddef>

#include "catalogue/Stage.h"
#include "rules/BoardState.h"

namespace velmora {

// A bot plays the game's own board state, dealt and driven the way the game's board drives it
// and with the game's generators: seeding the global generator first makes the play
// repeatable, and the same as the game's.

// The stage dealt as the game's set-up deals it: the shape list mixed, the pictures dealt, level
// control, and the question cells shown as questions.
rules::BoardState DealStage(const Stage& stage);

// Level control again, as a shuffle or a stuck board's new deal runs it; a stuck board's new
// deal also forces a hint if it is still stuck.
void DealAnew(rules::BoardState& board, int difficulty, bool stuck);

// Removes the pair as a match does, and the cells left when none of them can ever pair.
void TakePair(rules::BoardState& board, const rules::CellPair& pair);

// The frames the game's board holds the touches while it deals anew: level control, then the
// shuffle turns, which begin one a frame from the frame level control ends in, and the board's
// settle time after the last one began.
int DealFrames(std::size_t shufflable);

}  // namespace velmora
