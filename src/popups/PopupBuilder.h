#pragma once

#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/ui/Graphic.h"
#include "uikit/ScreenKit.h"

namespace velmora {

class Button;
class Node;
class Text;

// Puts the popups together with one look: sprites from the game atlas (empty when it is
// missing), texts from the localisation service.
class PopupBuilder : public ScreenKit {
  public:
    static constexpr float kPanelWidth = 600;
    static constexpr float kTitleWidth = 540;
    static constexpr float kTitleHeight = 96;
    static constexpr float kTitleFontSize = 42;
    static constexpr float kBodyFontSize = 34;
    static constexpr float kCaptionFontSize = 30;
    static constexpr float kSmallFontSize = 20;
    static constexpr float kRoundButtonSize = 120;
    inline static const Color kInk = Color32{107, 71, 51, 255};
    inline static const Color kWhite{1, 1, 1, 1};

    Node* Picture(Node* parent, std::string name, const std::string& spriteName, Vec2 position,
                  Vec2 size) const;
    static Text* Label(Node* parent, std::string name, const std::string& term, Vec2 position,
                       Vec2 size, float fontSize, Color color, FontStyle style = FontStyle::Regular,
                       TextAlign alignment = TextAlign::Center);
    // The content holder every popup scales and fades, named rootName.
    static Node* Root(Node* popup, const char* rootName = "Root");
    Node* Panel(Node* root, float height, float width = kPanelWidth) const;
    void TitleRibbon(Node* root, const std::string& term, float panelHeight) const;
    // A round picture button with its caption underneath (none when captionTerm is empty).
    Button* RoundButton(Node* root, std::string name, const std::string& spriteName,
                        const std::string& captionTerm, Vec2 position,
                        std::function<void()> onClick, float size = kRoundButtonSize) const;

    // A popup over the whole screen with its animated root, the panel and the title ribbon on it.
    template <typename P>
    P* Frame(Node* layer, const char* name, const char* titleTerm, float height) const {
        Node* node = FullScreen(layer, name);
        auto* popup = node->AddComponent<P>();
        Node* root = Root(node);
        popup->root = root;
        Panel(root, height);
        TitleRibbon(root, titleTerm, height);
        return popup;
    }
};

}  // namespace velmora
