/*
 * Builds the console's whole node tree in code: a root hung from the top edge, with the layers
 * first and the tab strip after them. Node names are the wiring. DebugConsole and the log layer
 * find their parts by path, and a tab opens the layer that bears its name, so a name changed here
 * must change there too. Button callbacks hold pointers to components of this same tree, which
 * passes to the parent once it is complete.
 */
#include "console/DebugConsoleBuilder.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "console/DebugConsole.h"
#include "console/DebugConsoleBoardSetting.h"
#include "console/DebugConsoleLogLayer.h"
#include "platform/core/Node.h"
#include "platform/ui/UI.h"
#include "play/GameManager.h"
#include "uikit/ScreenKit.h"

namespace velmora {
namespace {

// Over the popups (layer 10).
constexpr int kConsoleCanvasLayer = 20;
// Layer heights count the 100 under the strip: of the log's 900 the player sees 800, of the
// board's 520 only 420.
constexpr float kLogHeight = 900;
constexpr float kBoardHeight = 520;
constexpr float kWidth = 720;
constexpr float kTextSize = 20;
constexpr float kLabelSize = 28;
constexpr Vec2 kTabSize{140, 56};
constexpr Vec2 kToggleSize{136, 68};
constexpr Vec2 kStepSize{72, 72};

const Color kText{0.92f, 0.94f, 1, 1};

// Both anchors get the same point, so the node keeps the given size whatever the size of its
// parent, and position is measured from that point to the pivot.
Node* Anchored(Node* parent, std::string name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    Node* node = ScreenKit::Place(parent, std::move(name), position, size);
    auto* rect = node->GetComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->pivot = pivot;
    return node;
}

Text* Caption(Node* parent, std::string name, const std::string& term, Vec2 position, Vec2 size) {
    return ScreenKit::AddLocalizedText(ScreenKit::Place(parent, std::move(name), position, size),
                                       term, kLabelSize, kText, FontStyle::Bold, TextAlign::Center,
                                       false);
}

// term is a localization key, not the text itself; the caption sits 2 units above the button's
// centre.
Button* TextButton(Node* parent, const ScreenKit& ui, std::string name, const std::string& term,
                   Vec2 position, std::function<void()> onClick) {
    Node* node = ScreenKit::Place(parent, std::move(name), position, {200, 70});
    ui.AddImage(node, "ui_btn_wide_alt", true);
    auto* button = node->AddComponent<Button>();
    button->onClick.AddListener(std::move(onClick));
    Caption(node, "Text", term, {0, 2}, {180, 50});
    return button;
}

// A layer under the strip: it hangs from the panel's bottom edge, so that its last strip height
// lies under the tabs, and carries the console's dark card.
Node* Layer(Node* layers, const ScreenKit& ui, const char* name, float height) {
    Node* layer = layers->CreateChild(name);
    auto* rect = layer->AddComponent<RectTransform>();
    // Stretched across the parent's width and fixed in height, with the pivot at the bottom: the
    // layer reaches upward from the strip's lower edge, out of view until the root moves down.
    rect->SetAnchors({0, 0}, {1, 0});
    rect->pivot = {0.5f, 0};
    rect->sizeDelta = {0, height};
    ui.AddImage(layer, "console_panel", true);
    return layer;
}

void BuildLogLayer(Node* layers, const ScreenKit& ui) {
    Node* layer = Layer(layers, ui, "Log", kLogHeight);
    // 900 less the top margin of 20, the strip's 100 and 90 for the button row leaves 690. The
    // buttons' centre is 145 above the bottom, so their top at 180 stays 10 clear of the scroll
    // view.
    const float scrollHeight = kLogHeight - 20 - DebugConsole::kStripHeight - 90;
    Node* scroll =
        Anchored(layer, "Scroll", {0.5f, 1}, {0.5f, 1}, {0, -20}, {kWidth - 40, scrollHeight});
    auto* scrollRect = scroll->AddComponent<ScrollRect>();
    scrollRect->horizontal = false;
    scrollRect->movementType = MovementType::Clamped;
    Node* viewport = ScreenKit::FullScreen(scroll, "Viewport");
    viewport->AddComponent<RectMask2D>();
    ui.AddImage(viewport, "ui_white")->color = Color(0, 0, 0, 0.25f);
    scrollRect->viewport = viewport->GetComponent<RectTransform>();
    Node* log = viewport->CreateChild("log");
    auto* logRect = log->AddComponent<RectTransform>();
    // Pinned to the viewport's top with the pivot there, so the log grows downward when ShowText
    // raises its height. The -16 leaves a margin of 8 on either side.
    logRect->SetAnchors({0, 1}, {1, 1});
    logRect->pivot = {0.5f, 1};
    logRect->sizeDelta = {-16, scrollHeight};
    Text* text = ScreenKit::AddText(log, kTextSize, kText, FontStyle::Regular, TextAlign::Left);
    text->verticalCenter = false;
    scrollRect->content = logRect;

    auto* comp = layer->AddComponent<DebugConsoleLogLayer>();
    Node* buttons = Anchored(layer, "buttons", {0.5f, 0}, {0.5f, 0.5f},
                             {0, DebugConsole::kStripHeight + 45}, {kWidth - 40, 70});
    // The log layer looks for the toggle under "buttons/ScrollToBottom" when it is initialized,
    // and takes whether to follow new entries from it.
    Node* follow = ScreenKit::Place(buttons, "ScrollToBottom", {-200, 0}, kToggleSize);
    ui.AddImage(follow, "ui_toggle_on");
    auto* toggle = follow->AddComponent<Toggle>();
    Node* off = ScreenKit::Place(follow, "off", {0, 0}, kToggleSize);
    // The mark covers the toggle's full face and would otherwise take the touches meant for it.
    ui.AddImage(off, "ui_toggle_off_mark")->raycastTarget = false;
    toggle->offGraphic = off;
    Caption(buttons, "FollowName", "console_follow", {-60, 0}, {140, 50});
    TextButton(buttons, ui, "Clear", "console_clear", {200, 0}, [comp] { comp->OnClickClear(); });
}

// A count with its name and the buttons taking one off and adding one.
Text* Stepper(Node* layer, const ScreenKit& ui, const char* label, const char* term, float y,
              std::function<void(int)> step) {
    // label names the nodes: "x" gives xName, xLess, xMore and the number's own node x. The step
    // callback is handed a change of -1 or 1, not the new count.
    Caption(layer, std::string(label) + "Name", term, {-200, y}, {220, 50});
    Node* less = ScreenKit::Place(layer, std::string(label) + "Less", {40, y}, kStepSize);
    ui.AddImage(less, "ui_arrow_left");
    less->AddComponent<Button>()->onClick.AddListener([step] { step(-1); });
    Node* more = ScreenKit::Place(layer, std::string(label) + "More", {240, y}, kStepSize);
    ui.AddImage(more, "ui_arrow_right");
    more->AddComponent<Button>()->onClick.AddListener([step] { step(1); });
    return ScreenKit::AddText(ScreenKit::Place(layer, label, {140, y}, {100, 60}), 40, kText,
                              FontStyle::Bold, TextAlign::Center, false);
}

void BuildBoardLayer(Node* layers, const ScreenKit& ui, GameManager* gameManager) {
    Node* layer = Layer(layers, ui, "Board", kBoardHeight);
    auto* comp = layer->AddComponent<DebugConsoleBoardSetting>();
    comp->gameManager = gameManager;
    // Half of 520 is 260, the top edge as counted from the layer's centre. The rows therefore lie
    // at 150, 50 and -50, and the rebuild button ends at -85, above the strip that begins at -160.
    const float top = kBoardHeight / 2;
    comp->labelX = Stepper(layer, ui, "x", "console_columns", top - 110,
                           [comp](int amount) { comp->ResizeBoardX(amount); });
    comp->labelY = Stepper(layer, ui, "y", "console_rows", top - 210,
                           [comp](int amount) { comp->ResizeBoardY(amount); });
    TextButton(layer, ui, "Rebuild", "console_rebuild", {0, top - 310},
               [comp] { comp->ResetBoard(); });
}

void BuildTab(Node* strip, const ScreenKit& ui, DebugConsole* console, const char* name,
              const char* term, float x) {
    Node* tab = Anchored(strip, name, {0.5f, 0}, {0.5f, 0}, {x, 8}, kTabSize);
    ui.AddImage(tab, "console_tab");
    tab->AddComponent<DebugConsoleTab>();
    // OnClickTab needs the very node that was clicked, as the console's map is keyed by tab node.
    Ref<Node> self = tab;
    tab->AddComponent<Button>()->onClick.AddListener(
        [console, self] { console->OnClickTab(self.get()); });
    Caption(tab, "Text", term, {0, 0}, {kTabSize.x - 10, kTabSize.y - 8})->color =
        Color(0.15f, 0.17f, 0.25f, 1);
}

}  // namespace

DebugConsole* BuildDebugConsole(Node& parent, GameManager* gameManager) {
    // Put together off the scene, so that the console wakes with its tabs and layers in place.
    auto node = std::make_unique<Node>("DebugConsole");
    node->AddComponent<RectTransform>()->Stretch();
    node->AddComponent<Canvas>()->layer = kConsoleCanvasLayer;
    node->AddComponent<CanvasScaler>()->matchWidthOrHeight =
        ScreenMatchWidthOrHeight(CurrentScreenSize());
    ScreenKit ui;
    Node* safeArea = ScreenKit::FullScreen(node.get(), "safeArea");
    Node* root = safeArea->CreateChild("root");
    auto* rootRect = root->AddComponent<RectTransform>();
    // With anchors and pivot on the top edge, y 0 puts the strip just below that edge, and the
    // console's leadHeight of 100 lifts it by its full height.
    rootRect->SetAnchors({0, 1}, {1, 1});
    rootRect->pivot = {0.5f, 1};
    rootRect->sizeDelta = {0, DebugConsole::kStripHeight};
    ui.AddImage(root, "console_panel", true);
    // Created ahead of the tabs, so that the strip comes later among the root's children and lies
    // over the layers' lower ends.
    Node* layers = ScreenKit::FullScreen(root, "layers");
    BuildLogLayer(layers, ui);
    BuildBoardLayer(layers, ui, gameManager);
    Node* strip = ScreenKit::FullScreen(root, "tabs");
    // Added before the tabs because their callbacks need the pointer; it searches for them only in
    // Awake.
    auto* console = node->AddComponent<DebugConsole>();
    // Tabs 140 wide centred at -90 and 90 leave a gap of 40 between them.
    BuildTab(strip, ui, console, "Log", "console_log", -90);
    BuildTab(strip, ui, console, "Board", "console_board", 90);
    // At the strip's right end, clear of the tabs.
    Node* fold = Anchored(strip, "Fold", {1, 0}, {1, 0}, {-16, 10}, {64, 64});
    ui.AddImage(fold, "ui_btn_close");
    fold->AddComponent<Button>()->onClick.AddListener([console] { console->Fold(); });
    // From here the parent owns the tree, and the returned console is a borrowed pointer that
    // lives no longer than its node.
    parent.AddChild(std::move(node));
    return console;
}

}  // namespace velmora
