/*
 * Builds the node tree of the stage screen in code and returns its controller. BuildStageScreen
 * makes the board, then the node with the controller and its touch and time managers, then the
 * HUD, whose builders write the texts, buttons and menus they create straight into the
 * controller's fields. ScreenBuilder supplies shared pieces such as plates and round buttons, and
 * the constants at the top fix the layout in design units. Two small behaviours finish the layout
 * at run time: one resizes the background to what the camera shows, the other spaces the bottom
 * buttons once it is settled which of them are shown.
 */
#include "play/GameScreenBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
#include "play/TimeManager.h"
#include "play/TimeRecordLabel.h"
#include "play/TouchManager.h"
#include "shell/PopupManager.h"
#include "shell/ScreenKit.h"

namespace velmora {
namespace {

// The HUD draws over the board; popups (layer 10) over both.
constexpr int kHudCanvasLayer = 1;
// Under every tile and the board's backing plate.
constexpr int kBackgroundSortingOrder = -1000;
constexpr int kBackingSortingOrder = -10;
constexpr int kTouchMarkSortingOrder = 30;
constexpr Vec2 kBackgroundPictureSize{720, 1280};

constexpr float kBarWidth = 700;
constexpr float kTopBarHeight = 110;
constexpr float kTopBarMargin = 20;
constexpr float kBottomBarHeight = 170;
constexpr float kBottomBarMargin = 16;
// The plates share the 700 wide bar: the centre one reaches 118 to each side and the side ones run
// from 136 to 336, leaving gaps of 18 between plates and 14 to the bar's end at 350. Changing one
// of these widths or kSidePlateX shifts those gaps.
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
// Lifts each button above the bar's middle so that its caption fits below. Around that middle the
// button spans -38 to 82 and the caption plate -85 to -43, which is exactly the lower edge of the
// 170 high bar.
constexpr float kButtonRise = 22;
constexpr float kBadgeSize = 52;
// The board is centred in the band the bars leave free (design units from the screen's edges),
// so that the tallest boards fit between them.
constexpr float kTopBarBottom = kTopBarMargin + kTopBarHeight;
// Height of the buttons' upper edge above the screen's bottom: 16 + 85 + 22 + 60 = 183.
constexpr float kButtonsTop =
    kBottomBarMargin + kBottomBarHeight / 2 + kButtonRise + kButtonSize / 2;
// The free band ends 130 below the top and 183 above the bottom, so its middle lies (183 - 130) /
// 2 = 26.5 above the screen's centre.
constexpr Vec3 kBoardPosition{0, (kButtonsTop - kTopBarBottom) / 2, 0};
constexpr float kBadgeFontSize = 26;
constexpr float kButtonCaptionFontSize = 24;

const Color kWhite{1, 1, 1, 1};
const Color kCaption{1, 1, 1, 0.78f};
const Color kGold = Color32{255, 214, 92, 255};
const Color kSky = Color32{160, 222, 255, 255};
const Color kMint = Color32{150, 238, 190, 255};

// Keeps the stage picture (and the picture fading in over it) covering everything the camera
// shows, at the picture's own proportions, whatever the screen's shape.
class BackgroundCover : public Behaviour {
  public:
    void Update() override {
        const Camera& camera = Engine::Current().camera();
        const float ppu = camera.PixelsPerUnit();
        // Without a positive scale the divisions below have no meaning, so the size stays as it
        // was until a later frame.
        if (ppu <= 0) {
            return;
        }
        const Vec2 screen = camera.screenSize();
        // The picture is centred on its node, which may lie away from the camera. The distance is
        // then added on both sides so that the far edge is still covered: an offset of 26.5
        // upwards asks for 53 more height.
        const Vec3 offset = node()->WorldPosition() - camera.position;
        const float width = screen.x / ppu + 2 * std::abs(offset.x);
        const float height = screen.y / ppu + 2 * std::abs(offset.y);
        const float aspect = kBackgroundPictureSize.x / kBackgroundPictureSize.y;
        // The larger of the two candidate widths covers both directions. A view of 1600 x 1200
        // needs max(1600, 675) = 1600, which gives a height of about 2844; a tall, narrow view
        // takes its width from the height instead.
        const float coverWidth = std::max(width, height * aspect);
        const Vec2 size{coverWidth, coverWidth / aspect};
        // The screen rarely changes; a cross-fade copy starts with the size of its original.
        if (size.x == applied_.x && size.y == applied_.y) {
            return;
        }
        applied_ = size;
        // The search includes child nodes, so a picture laid over this one gets the same size.
        for (SpriteRenderer* renderer : node()->GetComponentsInChildren<SpriteRenderer>()) {
            renderer->size = size;
        }
    }

  private:
    Vec2 applied_;
};

// Lays its buttons out in one evenly spaced row; the stages button joins the row only when the
// popup layer has a navigator for it to open.
class ButtonRow : public Behaviour {
  public:
    Ref<Node> stagesButton;

    // Needs the row filled and stagesButton set beforehand. Visibility is settled before the
    // children are collected, or a hidden stages button would still take up a place. The row is
    // laid out only here, so showing or hiding a button later does not move the others.
    void Start() override {
        if (stagesButton) {
            PopupManager* popups = PopupManager::instance;
            stagesButton->SetActive(popups && popups->stageNavigator);
        }
        std::vector<RectTransform*> shown;
        for (const auto& child : node()->children()) {
            if (child->activeSelf()) {
                shown.push_back(child->GetComponent<RectTransform>());
            }
        }
        // Centres the row on zero: three buttons stand at -220, 0 and 220, two at -110 and 110.
        // The count becomes a float before 1 is subtracted, so an empty row cannot wrap around to
        // a huge number.
        const float first = -kButtonSpacing * (static_cast<float>(shown.size()) - 1) / 2;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            shown[i]->anchoredPosition.x = first + kButtonSpacing * static_cast<float>(i);
        }
    }
};

// Adds the pieces the bars share to ScreenKit. It declares no fields of its own, so one instance
// is passed by reference through the whole build.
class ScreenBuilder : public ScreenKit {
  public:
    Image* Decoration(Node* parent, std::string name, const std::string& spriteName, Vec2 position,
                      Vec2 size, bool sliced = false) const {
        Image* image = AddImage(Place(parent, std::move(name), position, size), spriteName, sliced);
        // A decoration must not catch touches meant for the button or plate it lies on.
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
        // The text takes the space to the right of the icon, up to 14 from the plate's edge. For a
        // width of 200 the icon's centre is at -62, the text starts at -38 and is 124 wide, and
        // its centre is therefore at 24.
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
        // The x of 0 is provisional, as ButtonRow spreads the buttons when it starts. The button's
        // own image stays the touch target, while the caption plate below it is taken out of
        // raycasts.
        Node* node = Place(row, name, {0, kButtonRise}, {kButtonSize, kButtonSize});
        AddImage(node, spriteName);
        node->AddComponent<Button>()->onClick.AddListener(std::move(onClick));
        Node* plate = Place(node, "Caption", {0, -kButtonSize / 2 - 26}, {150, 42});
        AddImage(plate, "hud_plate", true)->raycastTarget = false;
        Caption(plate, "Text", term, {0, 0}, {140, 40}, kButtonCaptionFontSize, kWhite);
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

// Where each finger last went down and up; only the debug touch test shows them.
Node* BuildTouchTest(Node* boardNode, const ScreenBuilder& ui) {
    Node* touchTest = boardNode->CreateChild("touchTest");
    Node* touch = touchTest->CreateChild("Touch");
    AddSprite(touch, "Down", ui.SpriteNamed("hint_marker"), {50, 50}, kTouchMarkSortingOrder);
    AddSprite(touch, "Up", ui.SpriteNamed("select_frame"), {40, 40}, kTouchMarkSortingOrder);
    // Switching off the parent hides both marks at once.
    touch->SetActive(false);
    return touchTest;
}

Board* BuildBoard(Node& gameScreen, const ScreenBuilder& ui) {
    Resources& resources = Engine::Current().resources();
    // The checks let the screen be built again without registering a template twice.
    if (!resources.HasTemplate("Block")) {
        RegisterBlockTemplate();
    }
    if (!resources.HasTemplate(ConnectedLine::TEMPLATE_NAME)) {
        RegisterConnectedLineTemplate();
    }
    Node* boardNode = gameScreen.CreateChild("Board");
    boardNode->localPosition = kBoardPosition;
    // The cells look their faces up in the atlas it loads when it starts.
    boardNode->AddComponent<ResourceManager>();
    SpriteRenderer* bg = AddSprite(boardNode, "bg", resources.LoadPicture("bg_0"),
                                   kBackgroundPictureSize, kBackgroundSortingOrder);
    bg->node()->AddComponent<BackgroundCover>();

    auto* board = boardNode->AddComponent<Board>();
    // One block is only the starting size. Because the plate is sliced, it can be stretched over a
    // board without distorting its border.
    board->background =
        AddSprite(boardNode, "background", ui.SpriteNamed("board_backing"),
                  {Board::BLOCK_ORIGINAL_SIZE, Board::BLOCK_ORIGINAL_SIZE}, kBackingSortingOrder);
    board->background->sliced = true;
    board->floor = boardNode->CreateChild("floor");
    board->touchTest = BuildTouchTest(boardNode, ui);
    // In the floor's parent space, as the lines are placed there.
    board->wayPointLine = boardNode->CreateChild("wayPointLine")->AddComponent<WayPointLine>();
    // This is the name of the template checked for above, not a node, so the two strings have to
    // stay the same.
    board->prefabBlock = "Block";
    return board;
}

Node* BuildTopBar(Node* hud, const ScreenBuilder& ui, GameManager* manager) {
    Node* bar =
        ScreenBuilder::Place(hud, "TopBar", {0, -kTopBarMargin}, {kBarWidth, kTopBarHeight});
    auto* rect = bar->GetComponent<RectTransform>();
    // Anchor and pivot both sit at the top centre, so the y of -20 hangs the bar 20 below the
    // screen's top edge whatever the screen's height.
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->pivot = {0.5f, 1};

    // The label receives the best and current texts, the manager the pair count and the label
    // itself. The label's bestNew stays unset here, which SetBest allows for by testing it.
    auto* label = bar->AddComponent<TimeRecordLabel>();
    label->bestText = ui.Plate(bar, "Best", -kSidePlateX, kSidePlateWidth, "ui_icon_best", kGold,
                               "best", kValueFontSize);
    label->currentText = ui.Plate(bar, "Current", 0, kCentrePlateWidth, "ui_icon_clock", kSky,
                                  "time", kCentreValueFontSize);
    manager->removableBlockCount = ui.Plate(bar, "Pairs", kSidePlateX, kSidePlateWidth,
                                            "ui_icon_pairs", kMint, "pairs", kValueFontSize);
    manager->removableBlockCount->text = "0";
    manager->timeRecordLabel = label;
    return bar;
}

Node* BuildHintButton(Node* row, const ScreenBuilder& ui, GameManager* manager) {
    // The click handler holds a Ref and tests it before the call, so a click without a manager
    // does nothing. The other two buttons work the same way.
    Node* hint =
        ui.RoundButton(row, "Hint", "ui_btn_hint", "hint", [manager = Ref<GameManager>(manager)] {
            if (manager) {
                manager->Hint();
            }
        });
    // Has the button's size and place, so it lies over the whole normal face when switched on.
    Image* blocked =
        ui.Decoration(hint, "blocked", "ui_btn_hint_blocked", {0, 0}, {kButtonSize, kButtonSize});
    blocked->node()->SetActive(false);
    // 60 - 26 + 4 = 38 puts the badge in the upper right corner, standing out 4 beyond the
    // button's edges.
    const float corner = kButtonSize / 2 - kBadgeSize / 2 + 4;
    Image* badge =
        ui.Decoration(hint, "count", "ui_badge", {corner, corner}, {kBadgeSize, kBadgeSize});
    ScreenBuilder::PlainText(badge->node(), "Text", {0, 1}, {kBadgeSize, kBadgeSize},
                             kBadgeFontSize, kWhite)
        ->text = std::to_string(GameManager::HINTS_PER_STAGE);
    return hint;
}

Node* BuildBottomBar(Node* hud, const ScreenBuilder& ui, GameManager* manager) {
    Node* bar = ScreenBuilder::Place(hud, "BottomBar", {0, kBottomBarMargin},
                                     {kBarWidth, kBottomBarHeight});
    auto* rect = bar->GetComponent<RectTransform>();
    // Mirrors the top bar: anchored and pivoted at the bottom centre, 16 above the edge. The sum
    // in kButtonsTop relies on this.
    rect->SetAnchors({0.5f, 0}, {0.5f, 0});
    rect->pivot = {0.5f, 0};

    manager->hintButton = BuildHintButton(bar, ui, manager);
    ui.RoundButton(bar, "Shuffle", "ui_btn_shuffle", "shuffle",
                   [manager = Ref<GameManager>(manager)] {
                       if (manager) {
                           manager->Shuffle();
                       }
                   });
    Node* stages = ui.RoundButton(bar, "Stages", "ui_btn_stages", "stages",
                                  [manager = Ref<GameManager>(manager)] {
                                      if (manager) {
                                          manager->ShowNavigation();
                                      }
                                  });
    // Sits on the bar itself because it lays out the bar's direct children; another active node
    // placed directly under the bar would be spaced like a button.
    bar->AddComponent<ButtonRow>()->stagesButton = stages;
    return bar;
}

Node* BuildHud(Node& gameScreen, const ScreenBuilder& ui, GameManager* manager) {
    Node* hud = gameScreen.CreateChild("Hud");
    hud->AddComponent<RectTransform>()->Stretch();
    hud->AddComponent<Canvas>()->layer = kHudCanvasLayer;
    // Chosen once, from the screen's size at the time of building.
    hud->AddComponent<CanvasScaler>()->matchWidthOrHeight =
        ScreenMatchWidthOrHeight(CurrentScreenSize());
    // The braces evaluate from left to right, so the top bar is built first. Each call also fills
    // in fields of the manager as it goes.
    manager->uiMenus = {BuildTopBar(hud, ui, manager), BuildBottomBar(hud, ui, manager)};
    return hud;
}

}  // namespace

GameManager* BuildStageScreen(Node& gameScreen) {
    ScreenBuilder ui;
    // The board first, so that it has started before the controller asks it for a stage.
    Board* board = BuildBoard(gameScreen, ui);
    Node* controller = gameScreen.CreateChild("GameManager");
    // Has to exist before the HUD, because the bar builders write into it and the button handlers
    // keep a Ref to it.
    auto* manager = controller->AddComponent<GameManager>();
    manager->board = board;
    manager->touchManager = controller->AddComponent<TouchManager>();
    manager->timeManager = controller->AddComponent<TimeManager>();
    manager->mainCamera = &Engine::Current().camera();
    BuildHud(gameScreen, ui, manager);
    return manager;
}

}  // namespace velmora
