#pragma once

#include <cstdint>

namespace velmora {

// The state of the stage being played.
enum class BoardStatus : std::int32_t { WaitingToStart = 0, Playing = 1, Paused = 2, Cleared = 3 };

// What the popup manager needs to know of the stage in play to decide whether the back key may
// open the quit popup. The stage play controller implements it.
struct PlayState {
    virtual ~PlayState() = default;
    // Whether the board accepts touches now.
    virtual bool AvailableTouch() const = 0;
    virtual BoardStatus Status() const = 0;
};

}  // namespace velmora
