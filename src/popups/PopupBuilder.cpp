/*
 * Supplies the shared pieces from which popups are assembled: pictures, localized labels, the
 * root, the panel, the title ribbon and round buttons. Each piece is placed under a given parent
 * and then receives its image, text or component. The returned pointers let a caller adjust a
 * piece afterwards.
 */
#include "popups/PopupBuilder.h"

#include <utility>

#include "platform/core/Node.h"
#include "platform/ui/UI.h"

namespace velmora {

Node* PopupBuilder::Picture(Node* parent, std::string name, const std::string& spriteName,
                            Vec2 position, Vec2 size) const {
    Node* node = Place(parent, std::move(name), position, size);
    AddImage(node, spriteName);
    return node;
}

Text* PopupBuilder::Label(Node* parent, std::string name, const std::string& term, Vec2 position,
                          Vec2 size, float fontSize, Color color, FontStyle style,
                          TextAlign alignment) {
    return AddLocalizedText(Place(parent, std::move(name), position, size), term, fontSize, color,
                            style, alignment);
}

Node* PopupBuilder::Root(Node* popup, const char* rootName) {
    Node* root = FullScreen(popup, rootName);
    // One opacity on the root lets the whole content fade together.
    root->AddComponent<GroupOpacity>();
    return root;
}

Node* PopupBuilder::Panel(Node* root, float height, float width) const {
    Node* panel = Place(root, "Panel", {0, 0}, {width, height});
    AddImage(panel, "ui_popup_panel", true);
    return panel;
}

void PopupBuilder::TitleRibbon(Node* root, const std::string& term, float panelHeight) const {
    // Centred on the panel's top edge, so half of the 96 high ribbon stands above it: on an 860
    // high panel it spans 382 to 478.
    Node* ribbon = Place(root, "Title", {0, panelHeight / 2}, {kTitleWidth, kTitleHeight});
    AddImage(ribbon, "ui_popup_title", true);
    // The ribbon's lower band is its fold; the text sits a little above the centre, clear of the
    // folded ends.
    Text* title = Label(ribbon, "Text", term, {0, 6}, {kTitleWidth - 140, kTitleHeight - 24},
                        kTitleFontSize, kWhite, FontStyle::Bold);
    // Keeps the title on one line.
    title->wrap = false;
}

Button* PopupBuilder::RoundButton(Node* root, std::string name, const std::string& spriteName,
                                  const std::string& captionTerm, Vec2 position,
                                  std::function<void()> onClick, float size) const {
    Node* node = Place(root, std::move(name), position, {size, size});
    AddImage(node, spriteName);
    auto* button = node->AddComponent<Button>();
    button->onClick.AddListener(std::move(onClick));
    if (!captionTerm.empty()) {
        // A child of the button, so that it shows and hides with it.
        Label(node, "Caption", captionTerm, {0, -size / 2 - 32}, {180, 44}, kCaptionFontSize, kInk,
              FontStyle::Bold);
    }
    return button;
}

}  // namespace velmora
