#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Script.h"
#include "platform/core/TapFeeder.h"

namespace velmora {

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
