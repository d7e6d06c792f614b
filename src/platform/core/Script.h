#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace velmora {

// A script is timed input for --script, one step per line:
//
//     # comments run to the end of a line; blank lines are fine
//     1.5  press   360 640       finger 0 goes down at the design point (360, 640)
//     1.6  move    380 640       it moves there
//     1.7  release 380 640       and lifts
//     2.0  tap     360 900 1     finger 1 goes down, and lifts one frame later
//     3.0  back                  the back key (Escape)
//     3.5  console               the debug console's key (F12)
//     4.0  tap@screen 225 400    screen pixels instead of design coordinates
//
// Times are seconds since start on the unscaled frame clock (the one --quit-after and
// --screenshot use), so a paused game still receives its taps; times may not go backwards. A step
// happens in the first frame whose time reaches it. Design coordinates are those of the 720 x 1280
// layout with the origin at the top left, placed on the screen the way the camera shows the design
// area: scaled to fit and centred. The finger number is optional (0 to 9, default 0); fingers
// pressed and not yet released are held together, as for the console's three-finger gesture.
struct ScriptStep {
    enum class Action { Press, Release, Move, Tap, Back, Console };
    double time = 0;
    Action action = Action::Tap;
    Vec2 point;
    bool screenPixels = false;
    int finger = 0;
    int line = 0;
};

struct ParsedScript {
    std::vector<ScriptStep> steps;
    // "FILE:LINE: what is wrong", or empty when every line is good.
    std::string error;
    bool ok() const { return error.empty(); }
};

ParsedScript ParseScript(std::string_view text, const std::string& fileName);
// A script of an hour's play at a step a frame holds a few megabytes; a file far larger is refused
// before it takes the memory.
inline constexpr std::size_t kMaxScriptBytes = 8 * 1024 * 1024;
ParsedScript LoadScript(const std::string& path);

}  // namespace velmora
