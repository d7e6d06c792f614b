#pragma once

#include "play/BoardStatus.h"

namespace velmora {

// What the popup manager needs to know of the stage in play to decide what the back key does
// while no popup is open. The play host answers it for the stage play controller.
struct PlayState {
    virtual ~PlayState() = default;
    // Whether the board accepts touches now.
    virtual bool AvailableTouch() const = 0;
    virtual BoardStatus Status() const = 0;
    // The stage's own use of the back key, before any quit: a lesson's card closes as its OK
    // button closes it. True when the key was used.
    virtual bool TakeBack() = 0;
};

}  // namespace velmora
