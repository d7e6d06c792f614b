/*
 * Supplies the shared building steps for screens: it loads the game atlas once per kit, and its
 * helpers create child nodes and add images and texts to them. The new nodes belong to their
 * parents, and callers get plain pointers for further setup.
 */
#include "uikit/ScreenKit.h"

#include "platform/core/Engine.h"
#include "platform/ui/UI.h"
#include "uikit/LocalizedText.h"

namespace velmora {

ScreenKit::ScreenKit() : atlas_(Engine::Current().resources().LoadAtlas("GameAtlas")) {}

std::shared_ptr<const Sprite> ScreenKit::SpriteNamed(const std::string& name) const {
    return atlas_ ? atlas_->GetSprite(name) : nullptr;
}

Image* ScreenKit::AddImage(Node* node, const std::string& spriteName, bool sliced) const {
    auto* image = node->AddComponent<Image>();
    // Without an atlas the sprite is null, but the Image is still added, so callers can use the
    // result unchecked.
    image->sprite = SpriteNamed(spriteName);
    image->type = sliced ? ImageType::Sliced : ImageType::Simple;
    return image;
}

Node* ScreenKit::Place(Node* parent, std::string name, Vec2 position, Vec2 size) {
    Node* node = parent->CreateChild(std::move(name));
    auto* rect = node->AddComponent<RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return node;
}

Text* ScreenKit::AddText(Node* node, float fontSize, Color color, FontStyle style,
                         TextAlign alignment, bool wrap) {
    auto* text = node->AddComponent<Text>();
    text->fontSize = fontSize;
    // The floor scales with the requested size: a 30 text may shrink to 18.
    text->minFontSize = fontSize * kMinFontScale;
    text->color = color;
    text->fontStyle = style;
    text->alignment = alignment;
    text->wrap = wrap;
    text->raycastTarget = false;
    return text;
}

Text* ScreenKit::AddLocalizedText(Node* node, const std::string& term, float fontSize, Color color,
                                  FontStyle style, TextAlign alignment, bool wrap) {
    Text* text = AddText(node, fontSize, color, style, alignment, wrap);
    // The Text must be added first, because LocalizedText looks for it on the node and writes
    // nothing if there is none.
    node->AddComponent<LocalizedText>(term);
    return text;
}

Node* ScreenKit::FullScreen(Node* parent, std::string name) {
    Node* node = parent->CreateChild(std::move(name));
    node->AddComponent<RectTransform>()->Stretch();
    return node;
}

}  // namespace velmora
