#pragma once

#include <cstdint>

#include "platform/core/Event.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"

namespace velmora {

class Block;
class Board;
class PairBlock;

// What happens in play, for whoever follows it: the play trace, a replay, a solver. Every board
// raises its events here with itself as the first argument; a listener stays for as long as it
// keeps the Subscription that Subscribe gave it.
struct BoardEvents {
    // A set-up has dealt the final pictures.
    Event<const Board&> deal;
    // Level control has exchanged the pictures at random, then moved `exchanges` of them.
    Event<const Board&> permute;
    Event<const Board&, int> adjust;
    // A count has rebuilt the removable pairs; `full` for the one that also rebuilt reachability.
    Event<const Board&, bool> count;
    // A touch reached the board; `accepted` is false while the board is busy.
    Event<const Board&, Vec3, TouchPhase, int, bool> touch;
    // Two cells are about to be removed, or a selected pair was refused for want of a path.
    Event<const Board&, const Block*, const Block*> match;
    Event<const Board&, const Block*, const Block*> refuse;
    // A pair is shown as a hint; `forced` for the stuck board's pair that no path may join.
    Event<const Board&, const PairBlock&, bool> hint;
    // The last match was taken back: the board is as it was before it.
    Event<const Board&> undo;
    // Cells are left but none can be removed, so the board deals anew.
    Event<const Board&> stuck;
    // The stage controller has stopped the time of a cleared stage.
    Event<std::int32_t, std::int32_t, float> clear;

    static BoardEvents& Shared() {
        static BoardEvents events;
        return events;
    }
};

}  // namespace velmora
