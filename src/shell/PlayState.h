#pragma once

#include "play/BoardStatus.h"

namespace velmora {

// What the popup manager needs to know of the stage in play to decide whether the back key may
// open the quit popup. The play host answers it for the stage play controller.
struct PlayState {
    virtual ~PlayState() = default;
    // Whether the board accepts touches now.
    virtual bool AvailableTouch() const = 0;
    virtual BoardStatus Status() const = 0;
};

}  // namespace velmora
