/*
 * Lays out the options and support popups in code and wires their controls to the popup classes.
 * Each builder starts from a frame with panel and title, then adds its rows and buttons to the
 * frame's root. The node names given here matter later: OptionPopup finds its switches and their
 * "off" children by path. The callbacks hold a plain pointer to the popup whose own nodes carry
 * the buttons.
 */
#include "popups/OptionPopupsBuilder.h"

#include <string>

#include "platform/core/Node.h"
#include "platform/ui/UI.h"
#include "popups/EmailPopup.h"
#include "popups/OptionPopup.h"
#include "popups/PopupBuilder.h"

namespace velmora {
namespace {

constexpr float kOptionHeight = 860;
constexpr float kEmailHeight = 520;
constexpr float kRowLeft = -230;
constexpr float kIconSize = 56;
constexpr Vec2 kToggleSize{136, 68};

const Color kInk = PopupBuilder::kInk;

// Sits on the panel's upper right corner: for the 860 high options panel the centre is at (270,
// 410), and the 88 wide button reaches 14 past the side edge at 300.
void CloseButton(Node* root, const PopupBuilder& ui, float panelHeight,
                 std::function<void()> close) {
    ui.RoundButton(root, "Close", "ui_btn_close", "",
                   {PopupBuilder::kPanelWidth / 2 - 30, panelHeight / 2 - 20}, std::move(close),
                   88);
}

// A row with a pictogram and a name on the left and a switch on the right. The switch's "off"
// child shows the switched-off look over it; the popup shows and hides it.
Toggle* SwitchRow(Node* root, const PopupBuilder& ui, const char* name, const char* icon,
                  const char* term, float y) {
    // Positions are centres, so half the icon's size is added to keep its left edge at kRowLeft:
    // -230 + 28 = -202.
    Node* picture = ui.Picture(root, std::string(name) + "Icon", icon,
                               {kRowLeft + kIconSize / 2, y}, {kIconSize, kIconSize});
    picture->GetComponent<Image>()->color = kInk;
    picture->GetComponent<Image>()->raycastTarget = false;
    PopupBuilder::Label(root, std::string(name) + "Name", term, {-40, y}, {220, 56},
                        PopupBuilder::kBodyFontSize, kInk, FontStyle::Bold, TextAlign::Left);
    Node* node = ui.Picture(root, name, "ui_toggle_on", {170, y}, kToggleSize);
    auto* toggle = node->AddComponent<Toggle>();
    // The toggle changes nothing in its own look; the "off" child alone tells the two states
    // apart.
    toggle->transition = Transition::None;
    Node* off = ui.Picture(node, "off", "ui_toggle_off_mark", {0, 0}, kToggleSize);
    // The mark covers the whole switch, so it lets presses through to the picture beneath.
    off->GetComponent<Image>()->raycastTarget = false;
    off->SetActive(false);
    return toggle;
}

// Takes two lines: the icon and heading stand 70 above y, the arrows and the language's name at y
// itself. With y = -110 the heading is at -40.
void LanguageRow(Node* root, OptionPopup* popup, const PopupBuilder& ui, float y) {
    Node* picture = ui.Picture(root, "LanguageIcon", "ui_icon_language",
                               {kRowLeft + kIconSize / 2, y + 70}, {kIconSize, kIconSize});
    picture->GetComponent<Image>()->color = kInk;
    PopupBuilder::Label(root, "LanguageName", "language", {-40, y + 70}, {220, 56},
                        PopupBuilder::kBodyFontSize, kInk, FontStyle::Bold, TextAlign::Left);
    ui.RoundButton(
        root, "LanguageLeft", "ui_arrow_left", "", {-200, y}, [popup] { popup->LanguageLeft(); },
        80);
    ui.RoundButton(
        root, "LanguageRight", "ui_arrow_right", "", {200, y}, [popup] { popup->LanguageRight(); },
        80);
    // The arrows' inner edges are at -160 and 160, so a 300 wide name keeps 10 clear on each side.
    Node* name = PopupBuilder::Place(root, "Language", {0, y}, {300, 60});
    // A plain text instead of a localized label, because OptionPopup writes the name into it
    // whenever the language changes.
    popup->language =
        PopupBuilder::AddText(name, 38, kInk, FontStyle::Bold, TextAlign::Center, false);
}

}  // namespace

OptionPopup* BuildOptionPopup(Node* layer, const PopupBuilder& ui) {
    auto* popup = ui.Frame<OptionPopup>(layer, "Option", "options", kOptionHeight);
    Node* root = popup->root.get();
    CloseButton(root, ui, kOptionHeight, [popup] { popup->OnClickClose(); });
    // The listeners are added while building, so PreShow has to set the switches without notifying
    // them.
    SwitchRow(root, ui, "ButtonSFX", "ui_icon_sound", "sound", 290)
        ->onValueChanged.AddListener([popup](bool on) { popup->OnClickSFX(on); });
    SwitchRow(root, ui, "ButtonBGM", "ui_icon_music", "music", 180)
        ->onValueChanged.AddListener([popup](bool on) { popup->OnClickBGM(on); });
    SwitchRow(root, ui, "ButtonRelaxed", "ui_icon_relaxed", "relaxed", 70)
        ->onValueChanged.AddListener([popup](bool on) { popup->OnClickRelaxed(on); });
    LanguageRow(root, popup, ui, -110);
    ui.RoundButton(
        root, "Market", "ui_btn_rate", "rate_us", {-120, -270}, [popup] { popup->Market(); }, 104);
    ui.RoundButton(
        root, "Contact", "ui_btn_support", "support", {120, -270}, [popup] { popup->Contact(); },
        104);
    // The two buttons stand 240 apart: their captions take that room, so that neither has to
    // shrink beside the other.
    for (const char* caption : {"Market/Caption", "Contact/Caption"}) {
        // Leaves 8 between the captions, whose centres are 240 apart. The lookup relies on
        // RoundButton having made a "Caption" child, which it does only for a caption term that is
        // not empty.
        root->Find(caption)->GetComponent<RectTransform>()->sizeDelta.x = 232;
    }
    return popup;
}

EmailPopup* BuildEmailPopup(Node* layer, const PopupBuilder& ui) {
    auto* popup = ui.Frame<EmailPopup>(layer, "EmailPopup", "support_title", kEmailHeight);
    Node* root = popup->root.get();
    // The longest title of the popups, in some languages.
    root->Find("Title/Text")->GetComponent<Text>()->fontSize = 32;
    CloseButton(root, ui, kEmailHeight, [popup] { popup->OnClickHide(); });
    // The message spans 160 down to -20; the send button's top edge is at -58, which leaves 38
    // between them.
    PopupBuilder::Label(root, "Message", "support_message", {0, 70},
                        {PopupBuilder::kPanelWidth - 100, 180}, PopupBuilder::kBodyFontSize, kInk);
    ui.RoundButton(
        root, "Send", "ui_btn_support", "send", {0, -110}, [popup] { popup->OnClickCS(); }, 104);
    return popup;
}

}  // namespace velmora
