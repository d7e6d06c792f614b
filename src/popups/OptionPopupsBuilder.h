#pragma once

namespace velmora {

class EmailPopup;
class Node;
class OptionPopup;
class PopupBuilder;

// The options popup ("Option"): effects and music switches, the language arrows, the store and
// support buttons and its close button.
OptionPopup* BuildOptionPopup(Node* layer, const PopupBuilder& ui);
// The support popup ("EmailPopup"): a short message, the send and close buttons.
EmailPopup* BuildEmailPopup(Node* layer, const PopupBuilder& ui);

}  // namespace velmora
