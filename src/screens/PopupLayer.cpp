/*
 * Builds a canvas node holding a dim and the game's popups, and hangs it under a given parent.
 * BuildPopupLayer makes the root detached, then calls one builder per popup. The builders here
 * take a framed popup from PopupBuilder, fill its root with labels, pictures and buttons, and
 * store in the popup's fields the parts it works with later. Button handlers hold a bare popup
 * pointer and only forward to its methods. Order matters: the manager is added after the popups,
 * and the layer joins its parent last.
 */
#include "screens/PopupLayer.h"

#include <memory>
#include <string>
#include <utility>

#include "app/MainManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/UI.h"
#include "play/TimeRecordLabel.h"
#include "popups/GameEnding.h"
#include "popups/OptionPopup.h"
#include "popups/OptionPopupsBuilder.h"
#include "popups/PopupBuilder.h"
#include "popups/PopupManager.h"
#include "popups/QuitPopup.h"
#include "popups/StageClear.h"
#include "popups/StageNavigator.h"
#include "popups/StageNavigatorBuilder.h"
#include "uikit/LocalizedText.h"

namespace velmora {
namespace {

// Over the game screen's canvas.
constexpr int kPopupCanvasLayer = 10;

// Taken from the builder, so that a change of size there reaches these popups too.
constexpr float kPanelWidth = PopupBuilder::kPanelWidth;
constexpr float kBodyFontSize = PopupBuilder::kBodyFontSize;
constexpr float kCaptionFontSize = PopupBuilder::kCaptionFontSize;
constexpr float kSmallFontSize = PopupBuilder::kSmallFontSize;

const Color kInk = PopupBuilder::kInk;
const Color kGoldInk = Color32{196, 136, 18, 255};
const Color kWhite = PopupBuilder::kWhite;
const Color kWarningInk = Color32{176, 40, 32, 255};
// The alpha is 0, so the dim is built fully transparent; any darkening has to come from a later
// change of the image's colour.
const Color kDimColor{0, 0, 0, 0};

// Called before any popup is built, which puts the dim ahead of them among the layer's children.
// It is left switched off.
void BuildDim(Node* layer) {
    Node* dim = PopupBuilder::FullScreen(layer, "Dim");
    // A plain quad of its colour, not a sprite: stretched over the whole screen, a small sprite's
    // smoothed edges leave a strip along the right and bottom undimmed in a browser.
    auto* image = dim->AddComponent<Image>();
    image->color = kDimColor;
    dim->SetActive(false);
}

void BuildQuitPopup(Node* layer, const PopupBuilder& ui, MainManager* main) {
    auto* popup = ui.Frame<QuitPopup>(layer, "QuitPopup", "quit_title", 480);
    popup->main = main;
    Node* root = popup->root.get();
    Text* message = PopupBuilder::Label(root, "Message", QuitPopup::SAVED_TERM, {0, 70},
                                        {kPanelWidth - 100, 130}, kBodyFontSize, kInk);
    // The popup keeps the LocalizedText on the label's node rather than the Text, so it works with
    // a term and not with a finished string.
    popup->message = message->node()->GetComponent<LocalizedText>();
    // Both handlers hold a bare pointer, so the buttons must not outlive the popup component. They
    // hang under the popup's own root.
    ui.RoundButton(root, "No", "ui_btn_no", "no", {-130, -70}, [popup] { popup->OnClickNo(); });
    ui.RoundButton(root, "Yes", "ui_btn_yes", "yes", {130, -70}, [popup] { popup->OnClickYes(); });
}

// Best time and this play's time, one row each: the name on the left, the time on the right.
TimeRecordLabel* BuildTimeRows(Node* root, float top) {
    constexpr float kRowWidth = 460;
    constexpr float kRowHeight = 56;
    constexpr float kRowGap = 70;
    // top is the centre of the upper row, not the edge of the block. With 160 the block is centred
    // at 125 and the rows at 125 + 35 = 160 and 125 - 35 = 90; each is 56 high, which leaves 14
    // between them.
    Node* rows = PopupBuilder::Place(root, "TimeRecord", {0, top - kRowGap / 2},
                                     {kRowWidth, kRowGap + kRowHeight});
    auto* label = rows->AddComponent<TimeRecordLabel>();
    const float halfGap = kRowGap / 2;
    // Each row is split at the middle: a cell 230 wide centred at -115 covers -230 to 0 for the
    // name, and its twin at 115 covers 0 to 230 for the time.
    PopupBuilder::Label(rows, "BestName", "best", {-kRowWidth / 4, halfGap},
                        {kRowWidth / 2, kRowHeight}, kBodyFontSize, kInk, FontStyle::Regular,
                        TextAlign::Left);
    PopupBuilder::Label(rows, "CurrentName", "your_time", {-kRowWidth / 4, -halfGap},
                        {kRowWidth / 2, kRowHeight}, kBodyFontSize, kInk, FontStyle::Regular,
                        TextAlign::Left);
    // The times are added without a term, unlike the names beside them, because TimeRecordLabel is
    // handed the bare texts to fill.
    Node* best =
        PopupBuilder::Place(rows, "Best", {kRowWidth / 4, halfGap}, {kRowWidth / 2, kRowHeight});
    label->bestText =
        PopupBuilder::AddText(best, kBodyFontSize, kInk, FontStyle::Bold, TextAlign::Right);
    Node* current = PopupBuilder::Place(rows, "Current", {kRowWidth / 4, -halfGap},
                                        {kRowWidth / 2, kRowHeight});
    label->currentText =
        PopupBuilder::AddText(current, kBodyFontSize + 6, kInk, FontStyle::Bold, TextAlign::Right);
    return label;
}

// A game-wide mark: its picture with a short caption under it.
void BuildMark(Node* root, const PopupBuilder& ui, const std::string& name,
               const std::string& spriteName, const std::string& term, float x, float y) {
    // The caption is a child of the picture, so it moves, shows and hides with it. Its top edge is
    // at -80 + 26 = -54, just under the picture's bottom edge at -50.
    Node* mark = ui.Picture(root, name, spriteName, {x, y}, {100, 100});
    PopupBuilder::Label(mark, "Caption", term, {0, -80}, {190, 52}, kSmallFontSize, kInk,
                        FontStyle::Bold);
}

// The daily board's date where the stage's number stands, its result over the captions' row and
// the share button where the stages button stands.
void BuildDailyClear(StageClear* popup, Node* root, const PopupBuilder& ui, float buttonsY) {
    // Everything that belongs only to the daily board hangs under this one node, so a single
    // switch shows or hides it. Its parts share places with the stage's number, mark captions and
    // stages button, so those must not be showing at the same time.
    Node* daily = PopupBuilder::FullScreen(root, "Daily");
    popup->daily = daily;
    Node* date = PopupBuilder::Place(daily, "Date", {0, 250}, {420, 64});
    popup->dailyDate = PopupBuilder::AddText(date, 48, kInk, FontStyle::Bold);
    popup->dailyResult =
        PopupBuilder::Label(daily, "Result", "daily_result", {0, -100}, {kPanelWidth - 80, 44},
                            kCaptionFontSize, kInk, FontStyle::Bold)
            ->node()
            ->GetComponent<LocalizedText>();
    Node* share = PopupBuilder::Place(daily, "Share", {0, buttonsY}, {220, 92});
    ui.AddImage(share, "ui_btn_wide", true);
    share->AddComponent<Button>()->onClick.AddListener([popup] { popup->Share(); });
    PopupBuilder::Label(share, "Text", "share", {0, 4}, {200, 60}, kCaptionFontSize, kWhite,
                        FontStyle::Bold)
        ->wrap = false;
    Text* note = PopupBuilder::Label(daily, "Shared", "daily_shared", {0, buttonsY - 78}, {240, 32},
                                     kSmallFontSize + 2, kInk, FontStyle::Bold);
    popup->sharedNote = note->node();
    // Switched off on its own as well as through its parent, so that showing the daily group does
    // not bring the note up with it.
    note->node()->SetActive(false);
    daily->SetActive(false);
}

// Builds one popup for both a stage and the daily board. Parts that depend on the result, such as
// the gold time and the relaxed notice, start hidden and are left to the popup to show, through
// the pointers stored here.
void BuildStageClear(Node* layer, const PopupBuilder& ui, MainManager* main) {
    constexpr float kHeight = 840;
    constexpr float kButtonsY = -250;
    constexpr float kButtonsGap = 180;
    auto* popup = ui.Frame<StageClear>(layer, "StageClear", "stage_clear", kHeight);
    popup->main = main;
    Node* root = popup->root.get();
    popup->worldName =
        PopupBuilder::Label(root, "StageName", "world_n", {0, 318}, {300, 44}, kBodyFontSize, kInk)
            ->node()
            ->GetComponent<LocalizedText>();
    // Room for "15/15" between the medal and the panel's left edge.
    Node* number = PopupBuilder::Place(root, "StageNum", {-10, 250}, {300, 96});
    popup->stageNum = PopupBuilder::AddText(number, 76, kInk, FontStyle::Bold);
    // The medal's left edge is at 196 - 56 = 140, exactly where the number's box ends (-10 + 150),
    // so widening either one makes them overlap.
    popup->goldMedal = ui.Picture(root, "GoldMedal", "medal_gold", {196, 262}, {112, 140});
    popup->timeRecordLabel = BuildTimeRows(root, 160);
    popup->goldTime = PopupBuilder::Label(root, "GoldTime", "gold_time", {0, 44}, {360, 36},
                                          kCaptionFontSize, kGoldInk, FontStyle::Bold)
                          ->node()
                          ->GetComponent<LocalizedText>();
    popup->goldTime->node()->SetActive(false);
    Text* relaxed = PopupBuilder::Label(root, "RelaxedNotice", "relaxed_clear", {0, 140},
                                        {kPanelWidth - 100, 110}, kBodyFontSize, kInk);
    // This box covers 85 to 195 in height, and the time rows cover 62 to 188, so the notice can
    // only stand in place of the times, not beside them.
    popup->relaxedNotice = relaxed->node();
    relaxed->node()->SetActive(false);

    Node* tag = ui.Picture(root, "NewTag", "tag_new_record", {0, -20}, {300, 84});
    // One line between the ribbon's stars, clear of them, in every language.
    PopupBuilder::Label(tag, "Text", "new_record", {0, 2}, {176, 40}, 18, kWhite, FontStyle::Bold)
        ->wrap = false;
    popup->newTag = tag;
    // The marks are not stored in the popup as the medal and tag are, so their node names are the
    // only handle set up here; keep them when changing this.
    BuildMark(root, ui, "AllCleared", "mark_all_cleared", "all_cleared", -190, -10);
    BuildMark(root, ui, "GoldClear", "mark_all_gold", "all_gold", 190, -10);
    // Between the marks' captions and the buttons, where nothing else ever shows.
    Text* notice = PopupBuilder::Label(root, "SaveFailed", "progress_not_saved", {0, -138},
                                       {kPanelWidth - 80, 36}, kSmallFontSize + 4, kWarningInk,
                                       FontStyle::Bold);
    // The box runs from -156 to -120 and the captions end at -116, so there are only 4 units to
    // spare above it.
    popup->saveFailedNotice = notice->node();
    notice->node()->SetActive(false);

    ui.RoundButton(root, "Replay", "ui_btn_replay", "replay", {-kButtonsGap, kButtonsY},
                   [popup] { popup->Replay(); });
    ui.RoundButton(root, "Stages", "ui_btn_stages", "stages", {0, kButtonsY},
                   [popup] { popup->OnClickStages(); });
    Button* next = ui.RoundButton(root, "NextStage", "ui_btn_next", "next",
                                  {kButtonsGap, kButtonsY}, [popup] { popup->NextStage(); });
    // A grey cover over the next-stage button; this game keeps it hidden.
    Node* cover = PopupBuilder::FullScreen(next->node(), "2");
    // The cover uses the button's own sprite and so takes its shape; at 0.7 alpha the button still
    // shows faintly through.
    ui.AddImage(cover, "ui_btn_next")->color = Color(0.45f, 0.45f, 0.45f, 0.7f);
    cover->SetActive(false);
    // The row's height is passed on so that the share button lands exactly on the stages button,
    // at (0, -250).
    BuildDailyClear(popup, root, ui, kButtonsY);
}

// The figures come later, from GameEnding::SetTally, which ShellPlayHost::ShowEnding calls before
// showing the popup. That is why this popup needs no application root.
void BuildGameEnding(Node* layer, const PopupBuilder& ui) {
    constexpr float kHeight = 900;
    constexpr float kTallyWidth = kPanelWidth - 80;
    auto* popup = ui.Frame<GameEnding>(layer, "GameEnding", "ending_title", kHeight);
    Node* root = popup->root.get();
    popup->mark = ui.Picture(root, "Mark", "mark_all_cleared", {0, 260}, {180, 180});
    PopupBuilder::Label(root, "Message", "ending_message", {0, 90}, {kTallyWidth - 20, 110},
                        kBodyFontSize, kInk);
    const auto tally = [&](const char* name, const char* term, float y, float height,
                           float fontSize, FontStyle style) {
        Text* text = PopupBuilder::Label(root, name, term, {0, y}, {kTallyWidth, height}, fontSize,
                                         kInk, style);
        return text->node()->GetComponent<LocalizedText>();
    };
    // One line each, the counts side by side in every language; what is left may take three.
    popup->clearedCount =
        tally("Cleared", "ending_stages", -5, 42, kCaptionFontSize, FontStyle::Bold);
    popup->goldCount = tally("Golds", "ending_golds", -55, 42, kCaptionFontSize, FontStyle::Bold);
    // tally returns only the LocalizedText, so the Text is reached again through the node to turn
    // wrapping off.
    popup->clearedCount->node()->GetComponent<Text>()->wrap = false;
    popup->goldCount->node()->GetComponent<Text>()->wrap = false;
    // Three lines at size 26 take at least 78 of the 112 units, which leaves room for line
    // spacing.
    popup->goldsLeft = tally("GoldsLeft", "ending_gold_left", -150, 112, 26, FontStyle::Regular);
    ui.RoundButton(root, "Continue", "ui_btn_next", "next", {0, -300},
                   [popup] { popup->Continue(); });
}

}  // namespace

// main is only handed on to the popups, never used here, so a null reaches them as it is.
PopupManager* BuildPopupLayer(Node& parent, MainManager* main) {
    // Put together off the scene, so that the manager wakes with its popups already in place.
    auto layer = std::make_unique<Node>("PopupLayer");
    layer->AddComponent<RectTransform>();
    layer->AddComponent<Canvas>()->layer = kPopupCanvasLayer;
    auto* scaler = layer->AddComponent<CanvasScaler>();
    // Worked out from the screen's size at the moment of building.
    scaler->matchWidthOrHeight = ScreenMatchWidthOrHeight(CurrentScreenSize());

    PopupBuilder ui;
    BuildDim(layer.get());
    BuildStageClear(layer.get(), ui, main);
    // The navigator may be missing; the layer is then built without it.
    if (StageNavigator* navigator = BuildStageNavigator(layer.get(), ui)) {
        navigator->main = main;
    }
    BuildOptionPopup(layer.get(), ui)->main = main;
    BuildEmailPopup(layer.get(), ui);
    BuildQuitPopup(layer.get(), ui, main);
    BuildGameEnding(layer.get(), ui);
    auto* manager = layer->AddComponent<PopupManager>();
    // The parent takes ownership here. The node itself does not move in memory, so the manager
    // pointer stays good for as long as the layer lives.
    parent.AddChild(std::move(layer));
    return manager;
}

}  // namespace velmora
