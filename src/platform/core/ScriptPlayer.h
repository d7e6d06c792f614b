#pragma once

#include <cstddef>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/TapFeeder.h"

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

// Where a point of the 720 x 1280 design (origin top left) lands on the camera's screen.
Vec2 DesignToScreen(Vec2 design, const Camera& camera);

// Feeds a script's steps into the platform as events, each in the frame of its time, so that
// they take the same path as real input.
class ScriptPlayer : public EngineModule {
  public:
    explicit ScriptPlayer(std::vector<ScriptStep> steps);
    void BeforeInput(Engine& engine) override;
    bool finished() const { return next_ == steps_.size() && taps_.idle(); }

  private:
    void Play(const ScriptStep& step, Engine& engine);

    std::vector<ScriptStep> steps_;
    std::size_t next_ = 0;
    TapFeeder taps_;
};

}  // namespace velmora
