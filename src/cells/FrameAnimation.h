#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Sprite.h"

namespace velmora {

class SpriteRenderer;

// Plays a list of sprites on a sprite display once, from the start each time it is shown.
// A missing sprite keeps its time slot, so the length never depends on the art.
class FrameAnimation : public Behaviour {
  public:
    std::vector<std::shared_ptr<const Sprite>> frames;
    float frameTime = 0.05f;
    float timeScale = 1.0f;
    SpriteRenderer* target = nullptr;
    std::function<void()> onComplete;

    void OnEnable() override;
    void Update() override;
    bool isPlaying() const { return playing_; }

  private:
    void ShowFrame(std::size_t index);

    double elapsed_ = 0;
    bool playing_ = false;
};

}  // namespace velmora
