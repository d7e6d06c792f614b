#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Sprite.h"

namespace velmora {

class Image;

// The character dropped on a chosen stage: it lands, cheers, fades out over about a second and
// then removes itself.
class StageNavigatorSpine : public Behaviour {
  public:
    static constexpr double kShownSeconds = 1.5;
    static constexpr double kGoneSeconds = 1.0;
    static constexpr float kDropHeight = 140;
    static constexpr float kDropSeconds = 0.35f;

    // The drawn character and its poses: in the air, landing, standing, cheering.
    Ref<Image> image;
    std::vector<std::shared_ptr<const Sprite>> poses;

    void Start() override;

  private:
    Sequence Play();
    void ShowPose(std::size_t index);
};

}  // namespace velmora
