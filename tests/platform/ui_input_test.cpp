/*
 * Drives touches and the mouse through the UI fixture and checks which graphic takes the pointer
 * and how buttons, toggles, listeners and scroll views respond. Presses, moves and releases take
 * effect in the frame run after them, so Frames calls separate the steps that must be seen apart.
 * Raycasts through the event system answer at once, without a frame. The scroll tests share one
 * list whose drag and click compete for the same finger.
 */
#include <functional>
#include <vector>

#include "UiFixture.h"

namespace velmora::testing {
namespace {

using UiInputTest = UiFixture;

// The centre of the 720 x 1280 screen. A 200 x 200 box centred there covers x 260 to 460 and y 540
// to 740, which leaves the point below uncovered.
constexpr Vec2 kCentre{360, 640};
constexpr Vec2 kOutside{50, 50};

// Asks IsPointerOverUI during behaviour updates, as the game's touch reader does.
class OverUiProbe : public Behaviour {
  public:
    // Asks in the very frame a touch begins or ends, since the answer must already be right then.
    // Held or moving touches are not asked about; the mouse is pointer -1 and is asked about on
    // its press.
    void Update() override {
        Input& input = Engine::Current().input();
        for (const Touch& touch : input.touches()) {
            if (touch.phase == TouchPhase::Began) {
                pressOverUI.push_back(input.IsPointerOverUI(touch.fingerId));
            }
            if (touch.phase == TouchPhase::Ended) {
                releaseOverUI.push_back(input.IsPointerOverUI(touch.fingerId));
            }
        }
        if (input.GetMouseButtonDown(0)) {
            mousePressOverUI.push_back(input.IsPointerOverUI(-1));
        }
    }
    std::vector<bool> pressOverUI;
    std::vector<bool> releaseOverUI;
    std::vector<bool> mousePressOverUI;
};

// A change made to two overlapping images, and whether the upper one is still hit afterwards. If
// it is not, the lower one must be.
struct HitCase {
    const char* name;
    std::function<void(Image* bottom, Image* top)> change;
    bool topWins;
};

// The point lies in both boxes, so a top image that steps aside must reveal the bottom one. Alpha
// 0 in its colour does not make it step aside; clearing raycastTarget or blocksRaycasts does.
TEST_F(UiInputTest, RaycastFindsTheTopmostTarget) {
    const HitCase cases[] = {
        {"later sibling is on top", [](Image*, Image*) {}, true},
        {"raycastTarget false passes through",
         [](Image*, Image* top) { top->raycastTarget = false; }, false},
        {"group that does not block passes through",
         [](Image*, Image* top) {
             top->node()->AddComponent<GroupOpacity>()->blocksRaycasts = false;
         },
         false},
        {"inactive is ignored", [](Image*, Image* top) { top->node()->SetActive(false); }, false},
        {"disabled is ignored", [](Image*, Image* top) { top->SetEnabled(false); }, false},
        {"a transparent image still blocks", [](Image*, Image* top) { top->color.a = 0; }, true},
    };
    auto* events = EventSystem::Current();
    ASSERT_NE(nullptr, events);
    for (const HitCase& c : cases) {
        Node* holder = canvasNode->CreateChild(c.name);
        Image* bottom = AddBox(holder, "Bottom", {0, 0}, {200, 200});
        Image* top = AddBox(holder, "Top", {0, 0}, {100, 100});
        c.change(bottom, top);
        EXPECT_EQ(c.topWins ? top : bottom, events->Raycast(kCentre)) << c.name;
        EXPECT_EQ(nullptr, events->Raycast(kOutside)) << c.name;
        holder->SetActive(false);
    }
}

// The low canvas is created later, so by hierarchy order alone its image would win; layer 5
// against 1 must count first.
TEST_F(UiInputTest, HigherCanvasLayerWinsOverHierarchyOrder) {
    canvas->layer = 5;
    Image* high = AddBox(canvasNode, "High", {0, 0}, {100, 100});
    Node* lowCanvas = engine->root().CreateChild("Low");
    lowCanvas->AddComponent<Canvas>()->layer = 1;
    AddBox(lowCanvas, "LowImage", {0, 0}, {100, 100});
    EXPECT_EQ(high, EventSystem::Current()->Raycast(kCentre));
}

// A raycast keeps the graphics it looks at between raycasts; what happens between two of them
// in the same frame shows in the second: a node marked for destruction, a change of sibling
// order, a canvas moved to another layer.
TEST_F(UiInputTest, ARaycastSeesWhatChangedSinceTheLastOne) {
    auto* events = EventSystem::Current();
    Image* bottom = AddBox(canvasNode, "Bottom", {0, 0}, {200, 200});
    Image* top = AddBox(canvasNode, "Top", {0, 0}, {100, 100});
    EXPECT_EQ(top, events->Raycast(kCentre));
    top->node()->SetSiblingIndex(0);
    EXPECT_EQ(bottom, events->Raycast(kCentre));
    top->node()->SetAsLastSibling();
    EXPECT_EQ(top, events->Raycast(kCentre));
    // The destroyed node must be skipped straight away, before a frame has removed it. The same
    // answer is then checked again after that frame.
    top->node()->Destroy();
    EXPECT_EQ(bottom, events->Raycast(kCentre));
    Frames(1);
    EXPECT_EQ(bottom, events->Raycast(kCentre));

    Node* otherCanvas = engine->root().CreateChild("Other");
    auto* other = otherCanvas->AddComponent<Canvas>();
    Image* below = AddBox(otherCanvas, "Below", {0, 0}, {100, 100});
    other->layer = 0;
    EXPECT_EQ(bottom, events->Raycast(kCentre));
    other->layer = 2;
    EXPECT_EQ(below, events->Raycast(kCentre));
}

// A click needs both ends of the press on the button. Of the tap, the two half misses and the
// mouse click, the first and the last count, which gives 2.
TEST_F(UiInputTest, ButtonClicksOnlyWhenPressedAndReleasedOnIt) {
    Image* image = AddBox(canvasNode, "Button", {0, 0}, {200, 200});
    auto* button = image->node()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Frames(1);

    Tap(kCentre);
    EXPECT_EQ(1, clicks);
    // Down on it, up elsewhere; down elsewhere, up on it.
    Press(kCentre);
    Frames(1);
    Release(kOutside);
    Frames(1);
    Press(kOutside);
    Frames(1);
    Release(kCentre);
    Frames(1);
    EXPECT_EQ(1, clicks);
    // The mouse's left button clicks too.
    MousePress(kCentre);
    Frames(1);
    MouseRelease(kCentre);
    Frames(1);
    EXPECT_EQ(2, clicks);

    button->interactable = false;
    Tap(kCentre);
    // Restored before the group is switched off, so that the next tap tests the group alone. The
    // group sits on the canvas node, above the button.
    button->interactable = true;
    auto* group = canvasNode->AddComponent<GroupOpacity>();
    group->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(2, clicks);
    group->interactable = true;
    Tap(kCentre);
    EXPECT_EQ(3, clicks);
}

// The held look follows the finger: leaving the button restores it, and coming back with the
// finger still down darkens it again. Alpha stays at 1, so darker does not mean fainter.
TEST_F(UiInputTest, HeldButtonDrawsDarkerUntilReleasedOrLeft) {
    Image* image = AddBox(canvasNode, "Button", {0, 0}, {200, 200});
    image->node()->AddComponent<Button>();
    Frames(1);
    auto tint = [&] { return renderer().quadRecordsLastFrame.at(0).tint; };
    EXPECT_FLOAT_EQ(1.0f, tint().r);
    Press(kCentre);
    Frames(1);
    EXPECT_LT(tint().r, 0.9f);
    EXPECT_FLOAT_EQ(1.0f, tint().a);
    Move(kOutside);
    Frames(1);
    EXPECT_FLOAT_EQ(1.0f, tint().r);
    Move(kCentre);
    Frames(1);
    EXPECT_LT(tint().r, 0.9f);
    Release(kCentre);
    Frames(1);
    EXPECT_FLOAT_EQ(1.0f, tint().r);
}

TEST_F(UiInputTest, ToggleFlipsShowsItsMarksAndNotifies) {
    Image* image = AddBox(canvasNode, "Toggle", {0, 0}, {200, 200});
    Node* check = image->node()->CreateChild("Check");
    Node* off = image->node()->CreateChild("off");
    auto* toggle = image->node()->AddComponent<Toggle>();
    toggle->graphic = check;
    toggle->offGraphic = off;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    // Sets the starting state silently, and the marks follow without a frame. If this call
    // notified, the list of changes checked later would begin with an extra true.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->activeSelf());
    EXPECT_FALSE(off->activeSelf());

    Tap(kCentre);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    Tap(kCentre);
    EXPECT_EQ((std::vector<bool>{false, true}), changes);
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);  // no change, no notification
    EXPECT_EQ(2u, changes.size());
    EXPECT_TRUE(off->activeSelf());
}

TEST_F(UiInputTest, PointerDownListenerGetsPressesThatNothingAboveTakes) {
    // The popup dim: a full-screen image under a popup with its own image.
    Image* dim = AddRect(canvasNode, "Dim", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0})
                     ->node()
                     ->AddComponent<Image>();
    auto* listener = dim->node()->AddComponent<PointerDownListener>();
    // The popup covers x 210 to 510 and y 490 to 790, so a press at the centre stops there
    // although the dim image beneath it listens.
    AddBox(canvasNode, "Popup", {0, 0}, {300, 300});
    std::vector<Vec2> presses;
    listener->onPointerDown.AddListener([&](Vec2 p) { presses.push_back(p); });
    Press(kCentre);
    Frames(1);
    EXPECT_TRUE(presses.empty());
    Release(kCentre);
    Press(kOutside, 1);
    Frames(1);
    ASSERT_EQ(1u, presses.size());  // on the press frame itself, before the release
    EXPECT_FLOAT_EQ(kOutside.x, presses[0].x);
    EXPECT_FLOAT_EQ(kOutside.y, presses[0].y);
}

TEST_F(UiInputTest, PointerOverUiAnswersOnThePressFrameForTouchesAndMouse) {
    Image* image = AddBox(canvasNode, "Popup", {0, 0}, {200, 200});
    auto* button = image->node()->AddComponent<Button>();
    // The click hides the popup during event handling: the release is still reported over UI.
    button->onClick.AddListener([&] { image->node()->SetActive(false); });
    auto* probe = engine->root().CreateChild("Probe")->AddComponent<OverUiProbe>();
    Frames(1);

    Press(kCentre, 3);
    Press(kOutside, 4);
    Frames(1);
    EXPECT_EQ((std::vector<bool>{true, false}), probe->pressOverUI);
    EXPECT_TRUE(engine->input().IsPointerOverUI(3));
    EXPECT_FALSE(engine->input().IsPointerOverUI(7));  // no such finger
    Release(kCentre, 3);
    Release(kOutside, 4);
    Frames(1);
    EXPECT_EQ((std::vector<bool>{true, false}), probe->releaseOverUI);
    EXPECT_FALSE(image->node()->activeSelf());

    image->node()->SetActive(true);
    MouseMove(kOutside);
    Frames(1);
    EXPECT_FALSE(engine->input().IsPointerOverUI(-1));
    MousePress(kCentre);
    Frames(1);
    // A single entry, so the earlier touches did not count as presses of the left mouse button.
    EXPECT_EQ((std::vector<bool>{true}), probe->mousePressOverUI);
    MouseRelease(kCentre);
    Frames(1);
}

class UiScrollTest : public UiFixture {
  protected:
    // A 400 x 400 viewport in the middle of the screen; a 400 x 1200 list hanging from its top.
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform* view =
            AddRect(canvasNode, "Scroll", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 400});
        view->node()->AddComponent<Image>();
        view->node()->AddComponent<RectMask2D>();
        // Anchored and pivoted at the viewport's top, so its y is the scroll offset: 0 at the top
        // and 1200 - 400 = 800 at the end.
        list = AddRect(view->node(), "Content", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 1200});
        // The list's centre is 600 below its top, so 400 up from there is 200 below the viewport's
        // top, half way down the viewport.
        Image* item = AddBox(list->node(), "Item", {0, 400}, {300, 100});  // at the screen centre
        button = item->node()->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        scroll = view->node()->AddComponent<ScrollRect>();
        scroll->content = list;
        scroll->horizontal = false;
        scroll->movementType = MovementType::Clamped;
        Frames(1);
    }
    // A finger drag in steps of one frame each.
    void Drag(Vec2 from, Vec2 to, int steps, bool release = true) {
        // The finger moves in equal steps and ends on the target: from y 640 to 490 in 5 steps it
        // visits 610, 580, 550, 520 and 490. With release false it stays down, and the caller has
        // to lift it.
        Press(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / steps;
            Move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            Frames(1);
        }
        if (release) {
            Release(to);
            Frames(1);
        }
    }
    RectTransform* list = nullptr;
    ScrollRect* scroll = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiScrollTest, DragMovesTheContentWithTheFingerAndCancelsTheClick) {
    EXPECT_FLOAT_EQ(1.0f, scroll->verticalNormalizedPosition());  // at the top
    // A small wobble below the drag threshold still clicks.
    Drag(kCentre, {kCentre.x + 4, kCentre.y + 4}, 2);
    EXPECT_EQ(1, clicks);
    EXPECT_FLOAT_EQ(0, list->anchoredPosition.y);
    // The button travels with the finger, so the release is still over it and only the drag can
    // cancel the click. The whole 150 counts, including the part below the threshold.
    Drag(kCentre, {kCentre.x, kCentre.y - 150}, 5, false);
    EXPECT_NEAR(150, list->anchoredPosition.y, 1e-3);  // finger up, list up
    EXPECT_FLOAT_EQ(0, list->anchoredPosition.x);
    EXPECT_TRUE(scroll->dragging());
    Release({kCentre.x, kCentre.y - 150});
    Frames(1);
    EXPECT_EQ(1, clicks);
    EXPECT_FALSE(scroll->dragging());
}

TEST_F(UiScrollTest, ClampedAtTheEndsWithInertiaThatStops) {
    Drag(kCentre, {kCentre.x, kCentre.y - 2000}, 4);
    EXPECT_NEAR(800, list->anchoredPosition.y, 1e-3);
    EXPECT_NEAR(0.0f, scroll->verticalNormalizedPosition(), 1e-4);

    // The normalized position runs against the offset, y = (1 - n) * 800: 1 gives 0 and 0.5 gives
    // 400.
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(0, list->anchoredPosition.y, 1e-3);
    scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(400, list->anchoredPosition.y, 1e-3);

    // A quick flick keeps going after the release, slows down and stops inside the bounds.
    Drag(kCentre, {kCentre.x, kCentre.y - 120}, 3);
    // Read after the release frame, so the growth that follows comes from inertia. The drag brings
    // the list from 400 to about 520, which leaves room to glide before the end at 800.
    float atRelease = list->anchoredPosition.y;
    Frames(5);
    EXPECT_GT(list->anchoredPosition.y, atRelease + 1);
    Seconds(4);
    float settled = list->anchoredPosition.y;
    Frames(10);
    EXPECT_FLOAT_EQ(settled, list->anchoredPosition.y);
    EXPECT_LE(settled, 800.0f);
}

TEST_F(UiScrollTest, ElasticEdgeGivesLessThanTheDragAndSpringsBack) {
    // Past the top the offset is negative, and the elastic edge gives only part of the 200
    // dragged. After the release it must be back near 0 within two seconds.
    scroll->movementType = MovementType::Elastic;
    Drag(kCentre, {kCentre.x, kCentre.y + 200}, 4, false);  // pulling down past the top
    float stretched = list->anchoredPosition.y;
    EXPECT_LT(stretched, -1);
    EXPECT_GT(stretched, -200);
    Release({kCentre.x, kCentre.y + 200});
    Seconds(2);
    EXPECT_NEAR(0, list->anchoredPosition.y, 0.5f);
}

TEST_F(UiScrollTest, DisabledScrollViewDoesNotDrag) {
    // The list stands still, so the button keeps y 590 to 690 while the finger is lifted at 490,
    // off the button.
    scroll->SetEnabled(false);
    Drag(kCentre, {kCentre.x, kCentre.y - 150}, 3);
    EXPECT_FLOAT_EQ(0, list->anchoredPosition.y);
    // Nothing took the drag, so the press stays on the button and it clicks where it is released.
    EXPECT_EQ(0, clicks);
}

}  // namespace
}  // namespace velmora::testing
