#pragma once

namespace velmora {

// What the popup manager needs to know of the stage in play to decide whether the back key may
// open the quit popup. The stage play controller implements it.
struct PlayState {
    // The values of the controller's board status.
    static constexpr int WaitingToStart = 0;
    static constexpr int Playing = 1;
    static constexpr int Paused = 2;
    static constexpr int Cleared = 3;

    virtual ~PlayState() = default;
    // Whether the board accepts touches now.
    virtual bool AvailableTouch() const = 0;
    virtual int Status() const = 0;
};

}  // namespace velmora
