#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Sprite.h"

namespace velmora {

class Image;
class Node;

// What every screen and popup builder needs: sprites from the game atlas (none when it is
// missing) and rectangles placed in their parent.
class ScreenKit {
  public:
    ScreenKit();

    std::shared_ptr<const Sprite> SpriteNamed(const std::string& name) const;
    Image* AddImage(Node* node, const std::string& spriteName, bool sliced = false) const;

    static Node* Place(Node* parent, std::string name, Vec2 position, Vec2 size);
    static Node* FullScreen(Node* parent, std::string name);

  private:
    std::shared_ptr<const SpriteAtlas> atlas_;
};

}  // namespace velmora
