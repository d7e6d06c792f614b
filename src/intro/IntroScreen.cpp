#include "intro/IntroScreen.h"

#include <memory>
#include <string>
#include <utility>

#include "app/MainManager.h"
#include "intro/IntroManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Node.h"
#include "platform/core/Tween.h"
#include "platform/ui/UI.h"
#include "uikit/LocalizedText.h"
#include "uikit/ScreenKit.h"

namespace velmora {
namespace {

// Canvas units of the 720 x 1280 design, measured from the screen's centre, y up.
constexpr Vec2 kTitlePosition{0, 330};
constexpr Vec2 kTitleSize{660, 240};
constexpr Vec2 kMascotPosition{0, 40};
constexpr Vec2 kMascotSize{220, 220};
constexpr Vec2 kStartButtonPosition{0, -290};
constexpr Vec2 kStartButtonSize{240, 240};
constexpr Vec2 kRingSize{280, 280};
constexpr Vec2 kLabelPosition{0, -480};
constexpr Vec2 kLabelSize{420, 72};
constexpr Vec2 kLabelInset{56, 12};
constexpr float kLabelFontSize = 32;
// Between the mascot and the start button, two lines at most.
constexpr Vec2 kNoticePosition{0, -118};
constexpr Vec2 kNoticeSize{660, 96};
constexpr Vec2 kNoticeInset{48, 12};
constexpr float kNoticeFontSize = 26;
// Under the start button, where it stays the whole time the intro shows.
constexpr Vec2 kStorageNoticePosition{0, -580};
constexpr Vec2 kStorageNoticeSize{680, 100};
constexpr Vec2 kStorageNoticeInset{48, 16};
constexpr float kStorageNoticeFontSize = 24;

constexpr float kBobHeight = 16;
constexpr float kBobHalfPeriod = 1.1f;

// Floats its node gently up and down while it is shown, so the mascot looks alive.
class IdleBob : public Behaviour {
  public:
    void OnEnable() override {
        rest_ = node()->localPosition;
        DOLocalMove(node(), {rest_.x, rest_.y + kBobHeight, rest_.z}, kBobHalfPeriod)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    // Back where it rests, so showing it again does not drift.
    void OnDisable() override {
        if (TweenService* tweens = TweenService::TryCurrent()) {
            tweens->Kill(node());
        }
        node()->localPosition = rest_;
    }

  private:
    Vec3 rest_;
};

class IntroBuilder : public ScreenKit {
  public:
    // Presses go through a picture unless it takes them itself.
    Image* Picture(Node* node, const std::string& spriteName, bool takesPresses = false) const {
        auto* image = node->AddComponent<Image>();
        image->sprite = SpriteNamed(spriteName);
        image->raycastTarget = takesPresses;
        return image;
    }
};

void AddBackground(Node* canvas) {
    Node* background = canvas->CreateChild("Background");
    background->AddComponent<RectTransform>()->Stretch();
    auto* image = background->AddComponent<Image>();
    image->sprite = Engine::Current().resources().LoadPicture("bg_0");
    image->raycastTarget = false;
}

void AddTitleAndMascot(Node* canvas, const IntroBuilder& ui) {
    ui.Picture(IntroBuilder::Place(canvas, "Title", kTitlePosition, kTitleSize), "intro_title");
    Node* mascot = IntroBuilder::Place(canvas, "Mascot", kMascotPosition, kMascotSize);
    ui.Picture(mascot, "navi_char_00");
    mascot->AddComponent<IdleBob>();
}

void AddTapToStartLabel(Node* startButton, const IntroBuilder& ui) {
    // Placed relative to the button, whose group opacity shows and fades it too.
    const Vec2 offset{kLabelPosition.x - kStartButtonPosition.x,
                      kLabelPosition.y - kStartButtonPosition.y};
    Node* plate = IntroBuilder::Place(startButton, "Label", offset, kLabelSize);
    ui.Picture(plate, "hud_plate")->type = ImageType::Sliced;
    // Clear of the pill's round ends.
    Node* caption = IntroBuilder::Place(
        plate, "Text", {0, 0}, {kLabelSize.x - kLabelInset.x, kLabelSize.y - kLabelInset.y});
    IntroBuilder::AddLocalizedText(caption, "tap_to_start", kLabelFontSize, Color{},
                                   FontStyle::Bold, TextAlign::Center, false);
}

LocalizedText* AddNotice(Node* canvas, const IntroBuilder& ui) {
    Node* plate = IntroBuilder::Place(canvas, "Notice", kNoticePosition, kNoticeSize);
    ui.Picture(plate, "hud_plate")->type = ImageType::Sliced;
    Node* caption = IntroBuilder::Place(
        plate, "Text", {0, 0}, {kNoticeSize.x - kNoticeInset.x, kNoticeSize.y - kNoticeInset.y});
    Text* text = IntroBuilder::AddLocalizedText(caption, "", kNoticeFontSize, Color{},
                                                FontStyle::Bold, TextAlign::Center, true);
    plate->SetActive(false);
    return text->node()->GetComponent<LocalizedText>();
}

Node* AddStartButton(Node* canvas, const IntroBuilder& ui, IntroManager* intro) {
    Node* startButton =
        IntroBuilder::Place(canvas, "StartButton", kStartButtonPosition, kStartButtonSize);
    startButton->AddComponent<GroupOpacity>();
    // The ring is drawn first, behind the button's face.
    Node* ring = IntroBuilder::Place(startButton, "OutCircle", {0, 0}, kRingSize);
    intro->startButtonOutCircle = ui.Picture(ring, "intro_start_ring");
    Node* face = IntroBuilder::Place(startButton, "Face", {0, 0}, kStartButtonSize);
    ui.Picture(face, "intro_start_button", true);
    auto* button = face->AddComponent<Button>();
    Ref<IntroManager> manager = intro;
    button->onClick.AddListener([manager] {
        if (manager) {
            manager->ShowGamePanel();
        }
    });
    AddTapToStartLabel(startButton, ui);
    return startButton;
}

// Where nothing written is kept (a browser that allows no storage), the player learns it before
// playing, not after losing a session's progress.
void AddStorageNotice(Node* canvas, const IntroBuilder& ui) {
    Node* plate =
        IntroBuilder::Place(canvas, "StorageNotice", kStorageNoticePosition, kStorageNoticeSize);
    ui.Picture(plate, "hud_plate")->type = ImageType::Sliced;
    Node* caption = IntroBuilder::Place(plate, "Text", {0, 0},
                                        {kStorageNoticeSize.x - kStorageNoticeInset.x,
                                         kStorageNoticeSize.y - kStorageNoticeInset.y});
    IntroBuilder::AddLocalizedText(caption, "storage_not_kept", kStorageNoticeFontSize, Color{},
                                   FontStyle::Regular, TextAlign::Center, true);
    plate->SetActive(!Files::StorageKept());
}

}  // namespace

IntroManager* BuildIntroScreen(Node& introPanel, MainManager* main) {
    // Put together off the scene, so that IntroManager wakes with its button already in place.
    auto screen = std::make_unique<Node>("IntroScreen");
    Node* canvas = screen.get();
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();

    IntroBuilder ui;
    AddBackground(canvas);
    AddTitleAndMascot(canvas, ui);
    auto* intro = canvas->AddComponent<IntroManager>();
    intro->main = main;
    intro->startButton = AddStartButton(canvas, ui, intro);
    intro->notice = AddNotice(canvas, ui);
    AddStorageNotice(canvas, ui);
    introPanel.AddChild(std::move(screen));
    return intro;
}

}  // namespace velmora
