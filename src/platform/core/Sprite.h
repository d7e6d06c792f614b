#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace velmora {

// Nine-slice borders in source pixels.
struct SpriteBorder {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    bool Any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

struct Sprite {
    std::string name;
    int texture = -1;
    Rect source;  // pixels inside the texture
    SpriteBorder border;
};

// Named sprites cut from one texture, as an atlas packer lists them.
struct SpriteAtlas {
    std::string name;
    int texture = -1;
    std::map<std::string, std::shared_ptr<const Sprite>> sprites;

    std::shared_ptr<const Sprite> GetSprite(const std::string& spriteName) const {
        auto found = sprites.find(spriteName);
        return found == sprites.end() ? nullptr : found->second;
    }
};

}  // namespace velmora
