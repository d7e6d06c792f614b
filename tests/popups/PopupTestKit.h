#pragma once

#include <memory>
#include <string>

#include "app/MainManager.h"
#include "platform/core/Drawable.h"
#include "platform/core/Node.h"
#include "platform/services/Localization.h"
#include "platform/ui/UI.h"
#include "popups/BasePopup.h"
#include "popups/PlayState.h"
#include "popups/PopupManager.h"
#include "popups/QuitPopup.h"
#include "popups/StageClear.h"
#include "screens/PopupLayer.h"
#include "support/EngineFixture.h"

namespace velmora::testing {

// Stands in for the navigator and the options popup: closes itself on the back key and the dim,
// as those do, and counts how often it was asked.
class TestPopup : public BasePopup {
  public:
    int backs = 0;
    void OnClickBack() override {
        ++backs;
        Hide();
    }
};

// Adds a stand-in popup under the popup layer, built as the real popups are: a full-screen node
// with a fading root.
inline TestPopup* AddTestPopup(PopupManager& layer, const std::string& name) {
    Node* node = layer.node()->CreateChild(name);
    node->AddComponent<RectTransform>()->Stretch();
    auto* popup = node->AddComponent<TestPopup>();
    Node* root = node->CreateChild("Root");
    root->AddComponent<RectTransform>()->Stretch();
    root->AddComponent<GroupOpacity>();
    popup->root = root;
    return popup;
}

class FakePlayState : public PlayState {
  public:
    bool availableTouch = true;
    BoardStatus status = BoardStatus::Playing;
    // Whether the stage uses the back key itself (a lesson's card is open), and how often it did.
    bool takesBack = false;
    int backsTaken = 0;
    bool AvailableTouch() const override { return availableTouch; }
    BoardStatus Status() const override { return status; }
    bool TakeBack() override {
        backsTaken += takesBack ? 1 : 0;
        return takesBack;
    }
};

// The popup layer as the game builds it, in English, with two stand-in popups added to it.
class PopupFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        InstallUI(*engine);
        Localization::instance().Load(DataFolder());
        manager =
            BuildPopupLayer(*engine->root().CreateChild("LayerPanel"), MainManager::instance());
        navigator = AddTestPopup(*manager, "StageNavigator");
        options = AddTestPopup(*manager, "Option");
        manager->stageNavigator = navigator;
        manager->option = options;
        manager->onGamePause.Add([this] { ++pauses; });
        manager->onGameResume.Add([this] { ++resumes; });
        Frames(1);
    }

    Node* Dim() const { return manager->dim.get(); }
    Image* DimImage() const { return Dim()->GetComponent<Image>(); }
    bool DirectlyUnder(Node* lower, BasePopup* upper) const {
        return lower->GetSiblingIndex() + 1 == upper->node()->GetSiblingIndex();
    }
    bool IsOpen(BasePopup* popup) const { return popup->node()->activeSelf(); }

    // The centre of a UI node on the screen, for taps.
    static Vec2 CentreOf(const Node* node) {
        Rect r = UIScreenRect(node);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    void TapButton(BasePopup* popup, const std::string& path) {
        Tap(CentreOf(popup->node()->Find(path)));
    }

    PopupManager* manager = nullptr;
    TestPopup* navigator = nullptr;
    TestPopup* options = nullptr;
    int pauses = 0;
    int resumes = 0;
};

}  // namespace velmora::testing
