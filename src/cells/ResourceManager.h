#pragma once

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Sprite.h"

namespace velmora {

class Resources;

// Holds the game's sprite atlas for every face to look its sprites up in.
class ResourceManager : public Behaviour {
  public:
    static inline std::shared_ptr<const SpriteAtlas> GameAtlas;

    void Start() override;
    static void LoadAtlas(Resources& resources);
    // Nothing when the atlas is missing or does not hold the name.
    static std::shared_ptr<const Sprite> GetSprite(const std::string& name);
};

}  // namespace velmora
