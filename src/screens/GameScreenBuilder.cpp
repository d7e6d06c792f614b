#include "screens/GameScreenBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/MainManager.h"
#include "board/Board.h"
#include "cells/Block.h"
#include "cells/BlockTemplate.h"
#include "cells/ConnectedLine.h"
#include "cells/ConnectedLineTemplate.h"
#include "cells/ResourceManager.h"
#include "cells/WayPointLine.h"
#include "platform/core/Drawable.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/UI.h"
#include "play/GameManager.h"
#include "play/HudMessage.h"
#include "play/StageInfoLabel.h"
#include "play/Teaching.h"
#include "play/TimeManager.h"
#include "play/TimeRecordLabel.h"
#include "play/TouchManager.h"
#include "popups/PopupManager.h"
#include "screens/ShellPlayHost.h"
#include "uikit/LocalizedText.h"
#include "uikit/ScreenKit.h"

namespace velmora {
namespace {

// The HUD draws over the board; popups (layer 10) over both.
constexpr int kHudCanvasLayer = 1;
// Under every tile and the board's backing plate.
constexpr int kBackgroundSortingOrder = -1000;
constexpr int kBackingSortingOrder = -10;
// Over the backing's edge, under the tiles.
constexpr int kWallSortingOrder = -9;
constexpr int kTouchMarkSortingOrder = 30;
// Over the cells (and a lifted cell), under the touch marks.
constexpr int kGlowSortingOrder = 19;
constexpr int kHandSortingOrder = 26;
constexpr Vec2 kHandSize{76, 76};
constexpr Vec2 kBackgroundPictureSize{720, 1280};

constexpr float kBarWidth = 700;
constexpr float kTopBarHeight = 110;
constexpr float kTopBarMargin = 20;
constexpr float kBottomBarHeight = 170;
constexpr float kBottomBarMargin = 16;
constexpr float kSidePlateWidth = 200;
constexpr float kSidePlateX = 236;
constexpr float kCentrePlateWidth = 236;
constexpr float kPlateHeight = 104;
constexpr float kIconSize = 40;
constexpr float kCaptionFontSize = 22;
constexpr float kValueFontSize = 38;
constexpr float kCentreValueFontSize = 46;
constexpr float kButtonSize = 120;
constexpr float kButtonSpacing = 220;
// Relaxed play's undo makes a fourth button: the row closes up and its captions get smaller,
// all at one size, so that the row stays inside the bar.
constexpr float kCloseButtonSpacing = 180;
constexpr float kCloseCaptionFontSize = 20;
constexpr float kCaptionPlateWidth = kButtonSpacing - 22;
constexpr float kButtonRise = 22;
constexpr float kBadgeSize = 52;
// Under the top bar: the gold time under the best time, and world, stage and title beside it.
constexpr float kInfoHeight = 44;
constexpr float kInfoGap = 6;
constexpr float kInfoFontSize = 22;
// The medal says what the time is, which leaves the stage's title room in every language.
constexpr float kGoldPlateWidth = 132;
constexpr float kPlaceWidth = 200;
constexpr float kMessageWidth = 640;
constexpr float kMessageHeight = 72;
constexpr float kMessageFontSize = 28;
constexpr float kCardWidth = 580;
constexpr float kCardHeight = 560;
// The board is centred in the band the bars leave free (design units from the screen's edges),
// so that the tallest boards fit between them.
constexpr float kTopBarBottom = kTopBarMargin + kTopBarHeight + kInfoGap + kInfoHeight;
constexpr float kButtonsTop =
    kBottomBarMargin + kBottomBarHeight / 2 + kButtonRise + kButtonSize / 2;
constexpr Vec3 kBoardPosition{0, (kButtonsTop - kTopBarBottom) / 2, 0};
constexpr float kBadgeFontSize = 26;
constexpr float kRelaxedFontSize = 28;
constexpr float kButtonCaptionFontSize = 24;

const Color kWhite{1, 1, 1, 1};
const Color kCaption{1, 1, 1, 0.78f};
const Color kGold = Color32{255, 214, 92, 255};
const Color kSky = Color32{160, 222, 255, 255};
const Color kMint = Color32{150, 238, 190, 255};
const Color kInk = Color32{107, 71, 51, 255};

// Keeps the stage picture (and the picture fading in over it) covering everything the camera
// shows, at the picture's own proportions, whatever the screen's shape.
class BackgroundCover : public Behaviour {
  public:
    void Update() override {
        const Camera& camera = Engine::Current().camera();
        const float ppu = camera.PixelsPerUnit();
        if (ppu <= 0) {
            return;
        }
        const Vec2 screen = camera.screenSize();
        const Vec3 offset = node()->WorldPosition() - camera.position;
        const float width = screen.x / ppu + 2 * std::abs(offset.x);
        const float height = screen.y / ppu + 2 * std::abs(offset.y);
        const float aspect = kBackgroundPictureSize.x / kBackgroundPictureSize.y;
        const float coverWidth = std::max(width, height * aspect);
        const Vec2 size{coverWidth, coverWidth / aspect};
        // The screen rarely changes; a cross-fade copy starts with the size of its original.
        if (size.x == applied_.x && size.y == applied_.y) {
            return;
        }
        applied_ = size;
        for (SpriteRenderer* renderer : node()->GetComponentsInChildren<SpriteRenderer>()) {
            renderer->size = size;
        }
    }

  private:
    Vec2 applied_;
};

// Lays its buttons out in one evenly spaced row, again whenever a button comes or goes (relaxed
// play's undo); the stages button joins the row only when the popup layer has a navigator for
// it to open.
class ButtonRow : public Behaviour {
  public:
    Ref<Node> stagesButton;
    Ref<PopupManager> popups;

    void Start() override {
        if (stagesButton) {
            stagesButton->SetActive(popups && popups->stageNavigator);
        }
        Layout();
    }

    void Update() override {
        if (ShownMask() != laidOut_) {
            Layout();
        }
    }

  private:
    unsigned ShownMask() const {
        unsigned mask = 0;
        unsigned bit = 1;
        for (const auto& child : node()->children()) {
            mask |= child->activeSelf() ? bit : 0;
            bit <<= 1;
        }
        return mask;
    }

    void Layout() {
        laidOut_ = ShownMask();
        int count = 0;
        for (const auto& child : node()->children()) {
            count += child->activeSelf() ? 1 : 0;
        }
        const bool close = count > 3;
        const float spacing = close ? kCloseButtonSpacing : kButtonSpacing;
        const float first = -spacing * (static_cast<float>(count) - 1) / 2;
        int i = 0;
        for (const auto& child : node()->children()) {
            if (!child->activeSelf()) {
                continue;
            }
            child->GetComponent<RectTransform>()->anchoredPosition.x =
                first + spacing * static_cast<float>(i++);
            FitCaption(*child, spacing - 22,
                       close ? kCloseCaptionFontSize : kButtonCaptionFontSize);
        }
    }

    static void FitCaption(Node& button, float plateWidth, float fontSize) {
        Node* plate = button.Find("Caption");
        Node* caption = plate ? plate->Find("Text") : nullptr;
        if (!caption) {
            return;
        }
        plate->GetComponent<RectTransform>()->sizeDelta.x = plateWidth;
        caption->GetComponent<RectTransform>()->sizeDelta.x = plateWidth - 22;
        if (auto* text = caption->GetComponent<Text>()) {
            text->fontSize = fontSize;
            text->minFontSize = fontSize * ScreenKit::kMinFontScale;
        }
    }

    unsigned laidOut_ = 0;
};

class ScreenBuilder : public ScreenKit {
  public:
    Image* Decoration(Node* parent, std::string name, const std::string& spriteName, Vec2 position,
                      Vec2 size, bool sliced = false) const {
        Image* image = AddImage(Place(parent, std::move(name), position, size), spriteName, sliced);
        image->raycastTarget = false;
        return image;
    }

    static Text* PlainText(Node* parent, std::string name, Vec2 position, Vec2 size, float fontSize,
                           Color color) {
        return AddText(Place(parent, std::move(name), position, size), fontSize, color,
                       FontStyle::Bold, TextAlign::Center, false);
    }

    static Text* Caption(Node* parent, std::string name, const std::string& term, Vec2 position,
                         Vec2 size, float fontSize, Color color) {
        return AddLocalizedText(Place(parent, std::move(name), position, size), term, fontSize,
                                color, FontStyle::Bold, TextAlign::Center, false);
    }

    // A dark plate with a pictogram, a caption above and the value the game writes below it.
    Text* Plate(Node* bar, const std::string& name, float x, float width, const std::string& icon,
                Color iconTint, const std::string& term, float valueFontSize) const {
        Node* plate = Place(bar, name, {x, 0}, {width, kPlateHeight});
        AddImage(plate, "hud_plate", true)->raycastTarget = false;
        const float iconX = -width / 2 + 18 + kIconSize / 2;
        Decoration(plate, "Icon", icon, {iconX, 0}, {kIconSize, kIconSize})->color = iconTint;
        const float textX = iconX + kIconSize / 2 + 4;
        const float textWidth = width / 2 - 14 - textX;
        const float centreX = textX + textWidth / 2;
        Caption(plate, "Caption", term, {centreX, 26}, {textWidth, 30}, kCaptionFontSize, kCaption);
        return PlainText(plate, "Value", {centreX, -12}, {textWidth, 54}, valueFontSize, kWhite);
    }

    Node* RoundButton(Node* row, const std::string& name, const std::string& spriteName,
                      const std::string& term, std::function<void()> onClick) const {
        Node* node = Place(row, name, {0, kButtonRise}, {kButtonSize, kButtonSize});
        AddImage(node, spriteName);
        node->AddComponent<Button>()->onClick.AddListener(std::move(onClick));
        // As wide as the row's spacing allows: the captions of the row then stand at one size in
        // every language.
        Node* plate = Place(node, "Caption", {0, -kButtonSize / 2 - 26}, {kCaptionPlateWidth, 42});
        AddImage(plate, "hud_plate", true)->raycastTarget = false;
        Caption(plate, "Text", term, {0, 0}, {kCaptionPlateWidth - 22, 40}, kButtonCaptionFontSize,
                kWhite);
        return node;
    }
};

SpriteRenderer* AddSprite(Node* parent, std::string name, std::shared_ptr<const Sprite> sprite,
                          Vec2 size, int order) {
    Node* node = parent->CreateChild(std::move(name));
    auto* renderer = node->AddComponent<SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    renderer->size = size;
    renderer->sortingOrder = order;
    return renderer;
}

// The hand and the glows with which the first stage points at a pair; hidden until then.
Node* BuildPointer(Node* boardNode, const ScreenBuilder& ui) {
    Node* pointer = boardNode->CreateChild("Teaching");
    for (const char* glow : {"GlowA", "GlowB"}) {
        AddSprite(pointer, glow, ui.SpriteNamed("hint_glow"),
                  {Board::BLOCK_ORIGINAL_SIZE * 1.2f, Board::BLOCK_ORIGINAL_SIZE * 1.2f},
                  kGlowSortingOrder);
    }
    AddSprite(pointer, "Hand", ui.SpriteNamed("teach_hand"), kHandSize, kHandSortingOrder);
    pointer->SetActive(false);
    return pointer;
}

// A closed side of the board: a wall along that edge of the backing, sized by the board.
void BuildWalls(Board* board, Node* boardNode, const ScreenBuilder& ui) {
    const char* names[] = {"WallTop", "WallLeft", "WallBottom", "WallRight"};
    for (std::size_t i = 0; i < board->walls.size(); ++i) {
        const char* sprite = i % 2 == 0 ? "board_wall" : "board_wall_side";
        SpriteRenderer* wall =
            AddSprite(boardNode, names[i], ui.SpriteNamed(sprite),
                      {Board::BLOCK_ORIGINAL_SIZE, Board::BLOCK_ORIGINAL_SIZE}, kWallSortingOrder);
        wall->sliced = true;
        wall->node()->SetActive(false);
        board->walls[i] = wall;
    }
}

// Where each finger last went down and up; only the debug touch test shows them.
Node* BuildTouchTest(Node* boardNode, const ScreenBuilder& ui) {
    Node* touchTest = boardNode->CreateChild("touchTest");
    Node* touch = touchTest->CreateChild("Touch");
    AddSprite(touch, "Down", ui.SpriteNamed("hint_marker"), {50, 50}, kTouchMarkSortingOrder);
    AddSprite(touch, "Up", ui.SpriteNamed("select_frame"), {40, 40}, kTouchMarkSortingOrder);
    touch->SetActive(false);
    return touchTest;
}

Board* BuildBoard(Node& gameScreen, const ScreenBuilder& ui) {
    Resources& resources = Engine::Current().resources();
    if (!resources.HasTemplate("Block")) {
        RegisterBlockTemplate(resources);
    }
    if (!resources.HasTemplate(ConnectedLine::TEMPLATE_NAME)) {
        RegisterConnectedLineTemplate(resources);
    }
    Node* boardNode = gameScreen.CreateChild("Board");
    boardNode->localPosition = kBoardPosition;
    // The cells look their faces up in the atlas it loads when it starts.
    boardNode->AddComponent<ResourceManager>();
    SpriteRenderer* bg = AddSprite(boardNode, "bg", resources.LoadPicture("bg_0"),
                                   kBackgroundPictureSize, kBackgroundSortingOrder);
    bg->node()->AddComponent<BackgroundCover>();

    auto* board = boardNode->AddComponent<Board>();
    board->background =
        AddSprite(boardNode, "background", ui.SpriteNamed("board_backing"),
                  {Board::BLOCK_ORIGINAL_SIZE, Board::BLOCK_ORIGINAL_SIZE}, kBackingSortingOrder);
    board->background->sliced = true;
    BuildWalls(board, boardNode, ui);
    board->floor = boardNode->CreateChild("floor");
    board->touchTest = BuildTouchTest(boardNode, ui);
    BuildPointer(boardNode, ui);
    // In the floor's parent space, as the lines are placed there.
    board->wayPointLine = boardNode->CreateChild("wayPointLine")->AddComponent<WayPointLine>();
    board->prefabBlock = "Block";
    return board;
}

// Gold under the best time; world, stage and title beside it.
void BuildStageInfo(Node* hud, const ScreenBuilder& ui, GameManager* manager) {
    Node* row =
        ScreenBuilder::Place(hud, "StageInfo", {0, -(kTopBarMargin + kTopBarHeight + kInfoGap)},
                             {kBarWidth, kInfoHeight});
    auto* rect = row->GetComponent<RectTransform>();
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->pivot = {0.5f, 1};
    auto* info = row->AddComponent<StageInfoLabel>();

    // Under the left end of the best time's plate.
    const float goldLeft = -kSidePlateX - kSidePlateWidth / 2;
    Node* gold = ScreenBuilder::Place(row, "Gold", {goldLeft + kGoldPlateWidth / 2, 0},
                                      {kGoldPlateWidth, kInfoHeight});
    ui.AddImage(gold, "hud_plate", true)->raycastTarget = false;
    ui.Decoration(gold, "Icon", "medal_gold", {-kGoldPlateWidth / 2 + 24, 0}, {26, 32});
    info->goldTime = ScreenBuilder::PlainText(
        gold, "Text", {17, 0}, {kGoldPlateWidth - 46, kInfoHeight - 6}, kInfoFontSize, kGold);

    // From beside the gold plate to the right edge of the pairs plate above.
    const float stageLeft = goldLeft + kGoldPlateWidth + 12;
    const float stageRight = kSidePlateX + kSidePlateWidth / 2;
    const float stageWidth = stageRight - stageLeft;
    const float stageX = (stageLeft + stageRight) / 2;
    Node* stage = ScreenBuilder::Place(row, "Stage", {stageX, 0}, {stageWidth, kInfoHeight});
    ui.AddImage(stage, "hud_plate", true)->raycastTarget = false;
    const float left = -stageWidth / 2 + 14;
    Text* place = ScreenBuilder::Caption(stage, "Place", "stage_place", {left + kPlaceWidth / 2, 0},
                                         {kPlaceWidth, kInfoHeight - 6}, kInfoFontSize, kSky);
    info->place = place->node()->GetComponent<LocalizedText>();
    const float titleWidth = stageWidth - kPlaceWidth - 34;
    Text* title =
        ScreenBuilder::Caption(stage, "Title", "", {left + kPlaceWidth + 6 + titleWidth / 2, 0},
                               {titleWidth, kInfoHeight - 6}, kInfoFontSize, kWhite);
    info->title = title->node()->GetComponent<LocalizedText>();
    manager->stageInfo = info;
}

// One line over the lower edge of the board: the rule on the first stage, a new deal.
void BuildMessage(Node* hud, const ScreenBuilder& ui, GameManager* manager) {
    Node* plate = ScreenBuilder::Place(hud, "Message", {0, kButtonsTop + 12 + kMessageHeight / 2},
                                       {kMessageWidth, kMessageHeight});
    auto* rect = plate->GetComponent<RectTransform>();
    rect->SetAnchors({0.5f, 0}, {0.5f, 0});
    ui.AddImage(plate, "hud_plate", true)->raycastTarget = false;
    auto* message = plate->AddComponent<HudMessage>();
    message->opacity = plate->AddComponent<GroupOpacity>();
    Text* text = ScreenBuilder::AddLocalizedText(
        ScreenBuilder::Place(plate, "Text", {0, 0}, {kMessageWidth - 40, kMessageHeight - 8}), "",
        kMessageFontSize, kWhite, FontStyle::Bold);
    message->text = text->node()->GetComponent<LocalizedText>();
    plate->SetActive(false);
    manager->message = message;
}

// A lesson's card over the face-down board: a picture, a title, what it does, and OK.
Node* BuildLessonCard(Node* hud, const ScreenBuilder& ui, Teaching* teaching) {
    Node* card = ScreenBuilder::FullScreen(hud, "LessonCard");
    ui.AddImage(card, "ui_dim")->color = Color(0, 0, 0, 0.45f);
    Node* panel = ScreenBuilder::Place(card, "Panel", {0, 0}, {kCardWidth, kCardHeight});
    ui.AddImage(panel, "ui_popup_panel", true);
    Node* picture = ScreenBuilder::Place(panel, "Picture", {0, 170}, {120, 120});
    teaching->cardPicture = ui.AddImage(picture, "");
    teaching->cardPicture->raycastTarget = false;
    teaching->cardPicture->preserveAspect = true;
    teaching->cardTitle = ScreenBuilder::AddLocalizedText(
                              ScreenBuilder::Place(panel, "Title", {0, 70}, {kCardWidth - 80, 56}),
                              "", 38, kInk, FontStyle::Bold, TextAlign::Center, false)
                              ->node()
                              ->GetComponent<LocalizedText>();
    teaching->cardText =
        ScreenBuilder::AddLocalizedText(
            ScreenBuilder::Place(panel, "Text", {0, -50}, {kCardWidth - 80, 170}), "", 28, kInk)
            ->node()
            ->GetComponent<LocalizedText>();
    Node* ok = ScreenBuilder::Place(panel, "Ok", {0, -205}, {240, 92});
    ui.AddImage(ok, "ui_btn_wide", true);
    Ref<Teaching> owner = teaching;
    ok->AddComponent<Button>()->onClick.AddListener([owner] {
        if (owner) {
            owner->CloseCard();
        }
    });
    ScreenBuilder::Caption(ok, "Text", "ok", {0, 4}, {200, 60}, 34, kWhite);
    card->SetActive(false);
    return card;
}

// In the clock's place in relaxed play: a leaf and the mode's name, no time.
Node* BuildRelaxedSign(Node* bar, const ScreenBuilder& ui) {
    Node* plate = ScreenBuilder::Place(bar, "Relaxed", {0, 0}, {kCentrePlateWidth, kPlateHeight});
    ui.AddImage(plate, "hud_plate", true)->raycastTarget = false;
    const float iconX = -kCentrePlateWidth / 2 + 18 + kIconSize / 2;
    ui.Decoration(plate, "Icon", "ui_icon_relaxed", {iconX, 0}, {kIconSize, kIconSize})->color =
        kMint;
    const float textX = iconX + kIconSize / 2 + 4;
    const float textWidth = kCentrePlateWidth / 2 - 14 - textX;
    ScreenBuilder::Caption(plate, "Text", "relaxed", {textX + textWidth / 2, 0}, {textWidth, 54},
                           kRelaxedFontSize, kWhite);
    plate->SetActive(false);
    return plate;
}

Node* BuildTopBar(Node* hud, const ScreenBuilder& ui, GameManager* manager) {
    Node* bar =
        ScreenBuilder::Place(hud, "TopBar", {0, -kTopBarMargin}, {kBarWidth, kTopBarHeight});
    auto* rect = bar->GetComponent<RectTransform>();
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->pivot = {0.5f, 1};

    auto* label = bar->AddComponent<TimeRecordLabel>();
    label->bestText = ui.Plate(bar, "Best", -kSidePlateX, kSidePlateWidth, "ui_icon_best", kGold,
                               "best", kValueFontSize);
    label->currentText = ui.Plate(bar, "Current", 0, kCentrePlateWidth, "ui_icon_clock", kSky,
                                  "time", kCentreValueFontSize);
    manager->relaxedSign = BuildRelaxedSign(bar, ui);
    manager->removableBlockCount = ui.Plate(bar, "Pairs", kSidePlateX, kSidePlateWidth,
                                            "ui_icon_pairs", kMint, "pairs", kValueFontSize);
    manager->removableBlockCount->text = "0";
    manager->timeRecordLabel = label;
    return bar;
}

Node* BuildHintButton(Node* row, const ScreenBuilder& ui, GameManager* manager) {
    Node* hint =
        ui.RoundButton(row, "Hint", "ui_btn_hint", "hint", [manager = Ref<GameManager>(manager)] {
            if (manager) {
                manager->Hint();
            }
        });
    Image* blocked =
        ui.Decoration(hint, "blocked", "ui_btn_hint_blocked", {0, 0}, {kButtonSize, kButtonSize});
    blocked->node()->SetActive(false);
    const float corner = kButtonSize / 2 - kBadgeSize / 2 + 4;
    Image* badge =
        ui.Decoration(hint, "count", "ui_badge", {corner, corner}, {kBadgeSize, kBadgeSize});
    ScreenBuilder::PlainText(badge->node(), "Text", {0, 1}, {kBadgeSize, kBadgeSize},
                             kBadgeFontSize, kWhite)
        ->text = std::to_string(GameManager::HINTS_PER_STAGE);
    return hint;
}

Node* BuildBottomBar(Node* hud, const ScreenBuilder& ui, GameManager* manager,
                     PopupManager* popups) {
    Node* bar = ScreenBuilder::Place(hud, "BottomBar", {0, kBottomBarMargin},
                                     {kBarWidth, kBottomBarHeight});
    auto* rect = bar->GetComponent<RectTransform>();
    rect->SetAnchors({0.5f, 0}, {0.5f, 0});
    rect->pivot = {0.5f, 0};

    manager->hintButton = BuildHintButton(bar, ui, manager);
    ui.RoundButton(bar, "Shuffle", "ui_btn_shuffle", "shuffle",
                   [manager = Ref<GameManager>(manager)] {
                       if (manager) {
                           manager->Shuffle();
                       }
                   });
    Node* undo =
        ui.RoundButton(bar, "Undo", "ui_btn_undo", "undo", [manager = Ref<GameManager>(manager)] {
            if (manager) {
                manager->Undo();
            }
        });
    undo->SetActive(false);
    manager->undoButton = undo;
    Node* stages = ui.RoundButton(bar, "Stages", "ui_btn_stages", "stages",
                                  [manager = Ref<GameManager>(manager)] {
                                      if (manager) {
                                          manager->ShowNavigation();
                                      }
                                  });
    auto* row = bar->AddComponent<ButtonRow>();
    row->stagesButton = stages;
    row->popups = popups;
    return bar;
}

Node* BuildHud(Node& gameScreen, const ScreenBuilder& ui, GameManager* manager,
               PopupManager* popups) {
    Node* hud = gameScreen.CreateChild("Hud");
    hud->AddComponent<RectTransform>()->Stretch();
    hud->AddComponent<Canvas>()->layer = kHudCanvasLayer;
    hud->AddComponent<CanvasScaler>()->matchWidthOrHeight =
        ScreenMatchWidthOrHeight(CurrentScreenSize());
    manager->uiMenus = {BuildTopBar(hud, ui, manager), BuildBottomBar(hud, ui, manager, popups)};
    BuildStageInfo(hud, ui, manager);
    manager->uiMenus.push_back(hud->Find("StageInfo"));
    BuildMessage(hud, ui, manager);
    return hud;
}

}  // namespace

GameManager* BuildStageScreen(Node& gameScreen, MainManager* main, PopupManager* popups) {
    ScreenBuilder ui;
    // The board first, so that it has started before the controller asks it for a stage.
    Board* board = BuildBoard(gameScreen, ui);
    Node* controller = gameScreen.CreateChild("GameManager");
    // The touches before the controller, so that what a touch did to the board is taken up in
    // the same frame, before the clock's next second can count.
    auto* touches = controller->AddComponent<TouchManager>();
    auto* manager = controller->AddComponent<GameManager>();
    manager->board = board;
    auto* host = controller->AddComponent<ShellPlayHost>();
    host->game = manager;
    host->main = main;
    host->popups = popups;
    manager->host = host;
    manager->touchManager = touches;
    manager->timeManager = controller->AddComponent<TimeManager>();
    manager->mainCamera = &Engine::Current().camera();
    Node* hud = BuildHud(gameScreen, ui, manager, popups);
    auto* teaching = controller->AddComponent<Teaching>();
    teaching->board = board;
    teaching->host = host;
    teaching->message = manager->message;
    teaching->pointer = board->node()->Find("Teaching");
    teaching->card = BuildLessonCard(hud, ui, teaching);
    manager->teaching = teaching;
    return manager;
}

}  // namespace velmora
