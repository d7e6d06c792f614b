#include "popups/StageNavigatorBuilder.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/core/Node.h"
#include "platform/ui/UI.h"
#include "popups/PopupBuilder.h"
#include "popups/StageNavigator.h"
#include "popups/StageNavigatorSpine.h"

namespace velmora {
namespace {

constexpr float kPanelHeight = 1120;
constexpr float kPanelWidth = 660;
constexpr float kHeaderY = 450;
// The world page's header and today's daily card stand over the scroll view.
constexpr Vec2 kScrollSize{620, 700};
constexpr float kScrollY = -70;
constexpr Vec2 kDailyCardSize{560, 100};
constexpr float kDailyCardBelowHeader = 96;
constexpr float kWorldItemSize = 152;
constexpr float kStageItemSize = 120;
constexpr float kPinWidth = 44;
constexpr float kPinHeight = 56;

const Color kWhite = PopupBuilder::kWhite;
const Color kInk = PopupBuilder::kInk;

// An item's state child: its picture, filling the item, with the number written across it.
Node* StateChild(Node* item, const PopupBuilder& ui, const char* state, const std::string& sprite,
                 float size, float numberSize) {
    Node* child = PopupBuilder::Place(item, state, {0, 0}, {size, size});
    ui.AddImage(child, sprite);
    Node* number = PopupBuilder::Place(child, "no", {0, size * 0.06f}, {size, size * 0.5f});
    PopupBuilder::AddText(number, numberSize, kWhite, FontStyle::Bold, TextAlign::Center, false);
    return child;
}

// The red pin of the stage or world in play.
void InPlayMarker(Node* state, const PopupBuilder& ui, Vec2 position) {
    Node* pin = ui.Picture(state, "1", "marker_in_play", position, {kPinWidth, kPinHeight});
    pin->GetComponent<Image>()->raycastTarget = false;
    pin->SetActive(false);
}

void GoldMark(Node* state, const PopupBuilder& ui, Vec2 position) {
    Node* mark = ui.Picture(state, "2", "mark_stage_gold", position, {40, 40});
    mark->GetComponent<Image>()->raycastTarget = false;
    mark->SetActive(false);
}

std::unique_ptr<Node> WorldItem(const PopupBuilder& ui) {
    auto item = std::make_unique<Node>("1");
    item->AddComponent<RectTransform>()->sizeDelta = {kWorldItemSize, kWorldItemSize};
    item->AddComponent<Button>();
    const Vec2 pin{kWorldItemSize / 2 - 18, kWorldItemSize / 2 - 8};
    InPlayMarker(StateChild(item.get(), ui, "cleared", "world_item_cleared", kWorldItemSize, 58),
                 ui, pin);
    Node* current = StateChild(item.get(), ui, "current", "world_item_current", kWorldItemSize, 58);
    InPlayMarker(current, ui, pin);
    // Inside the ball under the number, so that the gold count has the line below.
    Node* stages = PopupBuilder::Place(current, "stages", {0, -kWorldItemSize * 0.3f}, {110, 30});
    PopupBuilder::AddText(stages, 24, kWhite, FontStyle::Bold, TextAlign::Center, false);
    StateChild(item.get(), ui, "locked", "world_item_locked", kWorldItemSize, 58);
    StateChild(item.get(), ui, "unavailable", "world_item_unavailable", kWorldItemSize, 58);
    // The world's gold medals of its stages, under every open world.
    Node* golds = PopupBuilder::Place(item.get(), "golds", {0, -kWorldItemSize / 2 - 20},
                                      {kWorldItemSize + 20, 36});
    Node* medal = ui.Picture(golds, "medal", "medal_gold", {-44, 0}, {26, 32});
    medal->GetComponent<Image>()->raycastTarget = false;
    Node* count = PopupBuilder::Place(golds, "count", {20, 0}, {96, 34});
    PopupBuilder::AddText(count, 26, kInk, FontStyle::Bold, TextAlign::Left, false);
    golds->SetActive(false);
    return item;
}

std::unique_ptr<Node> StageItem(const PopupBuilder& ui) {
    auto item = std::make_unique<Node>("1");
    item->AddComponent<RectTransform>()->sizeDelta = {kStageItemSize, kStageItemSize};
    item->AddComponent<Button>();
    const Vec2 corner{kStageItemSize / 2 - 8, kStageItemSize / 2 - 8};
    const Vec2 pin{-kStageItemSize / 2 + 10, kStageItemSize / 2 - 4};
    Node* cleared = StateChild(item.get(), ui, "cleared", "stage_item_cleared", kStageItemSize, 44);
    // On the light strip the picture draws 25 below the centre, left of the check badge that
    // covers the strip's right end.
    Node* record = PopupBuilder::Place(cleared, "record", {-8, -25}, {64, 24});
    PopupBuilder::AddText(record, 18, kInk, FontStyle::Bold, TextAlign::Center, false);
    GoldMark(cleared, ui, corner);
    InPlayMarker(cleared, ui, pin);
    InPlayMarker(StateChild(item.get(), ui, "current", "stage_item_current", kStageItemSize, 44),
                 ui, pin);
    GoldMark(StateChild(item.get(), ui, "locked", "stage_item_locked", kStageItemSize, 44), ui,
             corner);
    return item;
}

std::unique_ptr<Node> Character(const PopupBuilder& ui) {
    auto character = std::make_unique<Node>("spine");
    character->AddComponent<RectTransform>()->sizeDelta = {128, 128};
    Image* image = ui.AddImage(character.get(), "navi_char_02");
    image->raycastTarget = false;
    auto* spine = character->AddComponent<StageNavigatorSpine>();
    spine->image = image;
    for (const char* pose : {"navi_char_02", "navi_char_01", "navi_char_00", "navi_char_03"}) {
        spine->poses.push_back(ui.SpriteNamed(pose));
    }
    return character;
}

// A page of the viewport's size, with its list anchored at the top and a hidden template item.
// Its anchors meet at the centre, so that the zoom can move its pivot without moving it.
RectTransform* Page(Node* viewport, const char* pageName, const char* listName,
                    std::unique_ptr<Node> templateItem) {
    Node* page = PopupBuilder::Place(viewport, pageName, {0, 0}, kScrollSize);
    page->AddComponent<GroupOpacity>();
    Node* list = page->CreateChild(listName);
    auto* rect = list->AddComponent<RectTransform>();
    rect->SetAnchors({0, 1}, {1, 1});
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {0, kScrollSize.y};
    list->AddChild(std::move(templateItem));
    return rect;
}

void BuildScroll(Node* root, StageNavigator* navigator, const PopupBuilder& ui) {
    Node* scroll = PopupBuilder::Place(root, "Scroll", {0, kScrollY}, kScrollSize);
    auto* scrollRect = scroll->AddComponent<ScrollRect>();
    scrollRect->horizontal = false;
    Node* viewport = PopupBuilder::FullScreen(scroll, "Viewport");
    viewport->AddComponent<RectMask2D>();
    // Takes the drags that start between the items.
    ui.AddImage(viewport, "ui_white")->color = Color(1, 1, 1, 0);
    scrollRect->viewport = viewport->GetComponent<RectTransform>();
    navigator->scrollRect = scrollRect;
    navigator->worlds = Page(viewport, "p1", "Worlds", WorldItem(ui));
    navigator->stages = Page(viewport, "p2", "Stages", StageItem(ui));
}

// Today's daily board: its name and date on the first line, the day's best or "new" and the
// streak on the second.
void BuildDailyCard(Node* header, StageNavigator* navigator, const PopupBuilder& ui) {
    Node* card = PopupBuilder::Place(header, "daily", {0, -kDailyCardBelowHeader}, kDailyCardSize);
    ui.AddImage(card, "ui_btn_wide", true);
    card->AddComponent<Button>()->onClick.AddListener([navigator] { navigator->OnClickDaily(); });
    const float width = kDailyCardSize.x - 60;
    PopupBuilder::Label(card, "title", "daily_card", {-width / 4, 20}, {width / 2, 40}, 30, kWhite,
                        FontStyle::Bold, TextAlign::Left)
        ->wrap = false;
    Node* date = PopupBuilder::Place(card, "date", {width / 4, 20}, {width / 2, 40});
    PopupBuilder::AddText(date, 26, kWhite, FontStyle::Bold, TextAlign::Right, false);
    PopupBuilder::Label(card, "info", "daily_card_new", {0, -22}, {width, 34}, 24, kWhite,
                        FontStyle::Regular)
        ->wrap = false;
}

// The world page says how many worlds are open ("Worlds 3/10"); the stage page, which fades in
// over it, names the world it shows ("World 1"), so that neither reads as the other.
void BuildHeaders(Node* root, StageNavigator* navigator, const PopupBuilder& ui) {
    Node* worlds = PopupBuilder::Place(root, "worlds", {0, kHeaderY}, {560, 70});
    worlds->AddComponent<GroupOpacity>();
    PopupBuilder::Label(worlds, "record", "worlds_open", {0, 0}, {500, 50},
                        PopupBuilder::kBodyFontSize, kInk, FontStyle::Bold)
        ->wrap = false;
    BuildDailyCard(worlds, navigator, ui);

    Node* stages = PopupBuilder::Place(root, "stages", {0, kHeaderY}, {560, 70});
    stages->AddComponent<GroupOpacity>()->alpha = 0;
    stages->GetComponent<GroupOpacity>()->blocksRaycasts = false;
    ui.RoundButton(
        stages, "back", "ui_btn_back", "", {-236, 0}, [navigator] { navigator->GoBack(); }, 80);
    PopupBuilder::Label(stages, "no", "world_n", {0, 0}, {340, 50}, PopupBuilder::kBodyFontSize,
                        kInk, FontStyle::Bold)
        ->wrap = false;
}

void BuildButtons(Node* root, StageNavigator* navigator, const PopupBuilder& ui) {
    Node* buttons = PopupBuilder::FullScreen(root, "buttons");
    ui.RoundButton(
        buttons, "close", "ui_btn_close", "", {kPanelWidth / 2 - 30, kPanelHeight / 2 - 20},
        [navigator] { navigator->OnClickClose(); }, 88);
    ui.RoundButton(
        buttons, "option", "ui_btn_options", "", {0, -kPanelHeight / 2 + 70},
        [navigator] { navigator->OnClickOption(); }, 104);
}

}  // namespace

StageNavigator* BuildStageNavigator(Node* layer, const PopupBuilder& ui) {
    Node* node = PopupBuilder::FullScreen(layer, "StageNavigator");
    auto* navigator = node->AddComponent<StageNavigator>();
    Node* root = PopupBuilder::Root(node, "root");
    navigator->root = root;
    ui.Panel(root, kPanelHeight, kPanelWidth);
    ui.TitleRibbon(root, "stages", kPanelHeight);
    BuildHeaders(root, navigator, ui);
    BuildScroll(root, navigator, ui);
    BuildButtons(root, navigator, ui);

    navigator->worldItemTemplate = [ui] { return WorldItem(ui); };
    navigator->stageItemTemplate = [ui] { return StageItem(ui); };
    navigator->characterTemplate = [ui] { return Character(ui); };
    Node* spine = node->AddChild(Character(ui));
    spine->SetActive(false);
    return navigator;
}

}  // namespace velmora
