#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Sprite.h"
#include "platform/ui/Graphic.h"

namespace velmora {

class Image;
class Node;
class Text;

// What every screen and popup builder needs: sprites from the game atlas (none when it is
// missing) and rectangles placed in their parent.
class ScreenKit {
  public:
    // A text too long for its box (a long translation) shrinks, but never below this part of its
    // size, where it would be too small to read.
    static constexpr float kMinFontScale = 0.6f;

    ScreenKit();

    std::shared_ptr<const Sprite> SpriteNamed(const std::string& name) const;
    Image* AddImage(Node* node, const std::string& spriteName, bool sliced = false) const;

    static Node* Place(Node* parent, std::string name, Vec2 position, Vec2 size);
    static Node* FullScreen(Node* parent, std::string name);
    // Texts take no touches and shrink to fit their box; the game writes a plain one itself
    // (numbers, times), and a localised one follows the language.
    static Text* AddText(Node* node, float fontSize, Color color,
                         FontStyle style = FontStyle::Regular,
                         TextAlign alignment = TextAlign::Center, bool wrap = true);
    static Text* AddLocalizedText(Node* node, const std::string& term, float fontSize, Color color,
                                  FontStyle style = FontStyle::Regular,
                                  TextAlign alignment = TextAlign::Center, bool wrap = true);

  private:
    std::shared_ptr<const SpriteAtlas> atlas_;
};

}  // namespace velmora
