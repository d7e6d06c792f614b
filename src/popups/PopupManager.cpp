#include "popups/PopupManager.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Tween.h"
#include "platform/ui/UI.h"
#include "popups/GameEnding.h"
#include "popups/OptionPopup.h"
#include "popups/PlayState.h"
#include "popups/QuitPopup.h"
#include "popups/StageClear.h"
#include "popups/StageNavigator.h"

namespace velmora {

namespace {

Ref<PopupManager> g_instance;

}  // namespace

PopupManager* PopupManager::instance() {
    return g_instance.get();
}

template <class T>
T* PopupManager::FindChildPopup(const char* name) const {
    Node* child = node()->Find(name);
    return child ? child->GetComponent<T>() : nullptr;
}

void PopupManager::Awake() {
    g_instance = this;
    if (!dim) {
        dim = node()->Find("Dim");
    }
    stageNavigator = FindChildPopup<BasePopup>("StageNavigator");
    stageClear = FindChildPopup<StageClear>("StageClear");
    option = FindChildPopup<BasePopup>("Option");
    quitPopup = FindChildPopup<QuitPopup>("QuitPopup");
    emailPopup = FindChildPopup<BasePopup>("EmailPopup");
    gameEnding = FindChildPopup<GameEnding>("GameEnding");
}

void PopupManager::Start() {
    InitLayer();
}

PopupManager::~PopupManager() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

// The buttons in one popup that open another; a popup that outlives the manager opens nothing.
void PopupManager::ConnectPopupButtons() {
    const Ref<PopupManager> self = this;
    if (auto* navigator = dynamic_cast<StageNavigator*>(stageNavigator)) {
        navigator->onOption = [self] {
            if (self) {
                self->ShowOptionLayer();
            }
        };
    }
    if (auto* options = dynamic_cast<OptionPopup*>(option)) {
        options->onContact = [self] {
            if (self) {
                self->ShowEmailPopup();
            }
        };
    }
}

void PopupManager::InitLayer() {
    popupListeners_.clear();
    for (const auto& child : node()->children()) {
        if (child->name() == "Dim") {
            continue;
        }
        if (BasePopup* popup = child->GetComponent<BasePopup>()) {
            popupListeners_.push_back(
                popup->onShow.Subscribe([this](BasePopup* shown) { OnShow(shown); }));
            popupListeners_.push_back(
                popup->onHide.Subscribe([this](BasePopup* hidden) { OnHide(hidden); }));
        }
    }
    ConnectPopupButtons();
    if (!dim) {
        return;
    }
    auto* listener = dim->GetComponent<PointerDownListener>();
    if (!listener) {
        listener = dim->AddComponent<PointerDownListener>();
    }
    listener->onPointerDown.RemoveAllListeners();
    listener->onPointerDown.AddListener([this](Vec2) { OnClickDim(); });
}

void PopupManager::Update() {
    if (Engine::Current().input().backKeyDown()) {
        OnBackKey();
    }
    ActOnKeptBack();
}

// The second tap of a quick double tap on the button that opened a popup lands on its dim; it must
// not close the popup before it has even opened.
void PopupManager::OnClickDim() {
    if (BasePopup* top = CurrentPopup(); top && !top->IsOpening()) {
        top->OnClickBack();
    }
}

void PopupManager::OnBackKey() {
    if (BasePopup* top = CurrentPopup()) {
        // The stage clear popup keeps the base's empty OnClickBack; the back key asks to quit.
        if (dynamic_cast<StageClear*>(top) != nullptr) {
            ShowQuitPopup();
        } else {
            top->OnClickBack();
        }
        return;
    }
    if (!playState || playState->TakeBack()) {
        return;
    }
    // Before play has begun nothing can be quit yet; once the last pair is taken the stage clear
    // popup is on its way, and the quit popup would stand over it.
    if (!PlayGoesOn(playState->Status())) {
        return;
    }
    if (playState->AvailableTouch()) {
        ShowQuitPopup();
    } else {
        backKept_ = true;
    }
}

bool PopupManager::PlayGoesOn(BoardStatus status) {
    return status == BoardStatus::Playing || status == BoardStatus::Paused;
}

void PopupManager::ActOnKeptBack() {
    if (!backKept_) {
        return;
    }
    // A popup that opened meanwhile, a clear or a new stage answers the press instead.
    if (CurrentPopup() || !playState || !PlayGoesOn(playState->Status())) {
        backKept_ = false;
        return;
    }
    if (playState->AvailableTouch()) {
        backKept_ = false;
        ShowQuitPopup();
    }
}

BasePopup* PopupManager::CurrentPopup() const {
    return openedPopupList.empty() ? nullptr : openedPopupList.back();
}

StageNavigator* PopupManager::ShowNavigation() {
    if (!stageNavigator) {
        return nullptr;
    }
    stageNavigator->Show();
    return dynamic_cast<StageNavigator*>(stageNavigator);
}

StageClear* PopupManager::ShowStageClear(std::int32_t worldNum, std::int32_t stageNum,
                                         float timeRecordCurrent) {
    if (stageClear) {
        // Asked at every showing: a layer without a navigator has nothing for the button to open.
        stageClear->onStages = nullptr;
        if (stageNavigator) {
            stageClear->onStages = [self = Ref<PopupManager>(this)] {
                if (self) {
                    self->ShowNavigation();
                }
            };
        }
        stageClear->Init(worldNum, stageNum, timeRecordCurrent);
        stageClear->Show();
    }
    return stageClear;
}

StageClear* PopupManager::ShowDailyClear(CalendarDay day, float timeRecordCurrent,
                                         std::int32_t hints) {
    if (stageClear) {
        stageClear->InitDaily(day, timeRecordCurrent, hints);
        stageClear->Show();
    }
    return stageClear;
}

void PopupManager::ShowOptionLayer() {
    if (option) {
        option->Show();
    }
}

void PopupManager::ShowEmailPopup() {
    if (emailPopup) {
        emailPopup->Show();
    }
}

void PopupManager::ShowQuitPopup() {
    if (quitPopup) {
        quitPopup->Show();
    }
}

GameEnding* PopupManager::ShowEnding(std::function<void()> onContinue) {
    if (gameEnding) {
        gameEnding->onContinue = std::move(onContinue);
        gameEnding->Show();
    }
    return gameEnding;
}

void PopupManager::OnShow(BasePopup* basePopup) {
    onGamePause.Invoke();
    const bool comesByItself = dynamic_cast<StageClear*>(basePopup) != nullptr ||
                               dynamic_cast<GameEnding*>(basePopup) != nullptr;
    if (comesByItself && !openedPopupList.empty()) {
        ShowBehindOpenPopups(basePopup);
        return;
    }
    ShowDim();
    basePopup->node()->SetAsLastSibling();
    openedPopupList.push_back(basePopup);
}

// The stage clear popup (or the ending before it) opens a second after the clear; a popup the
// player opened in that second (the quit popup, say) stays in front, and the one that came by
// itself shows once it has closed. The ending's own clear popup waits behind it the same way.
void PopupManager::ShowBehindOpenPopups(BasePopup* basePopup) {
    // Under the dim too, which stands directly under the popup in front.
    int lowestIndex = openedPopupList.front()->node()->GetSiblingIndex();
    if (dim) {
        lowestIndex = std::min(lowestIndex, dim->GetSiblingIndex());
    }
    Node* shown = basePopup->node();
    shown->SetSiblingIndex(shown->GetSiblingIndex() < lowestIndex ? lowestIndex - 1 : lowestIndex);
    openedPopupList.insert(openedPopupList.begin(), basePopup);
}

void PopupManager::OnHide(BasePopup* pop) {
    auto dropped = std::erase(openedPopupList, pop);
    if (dropped > 0) {
        HideDim();
    }
}

Image* PopupManager::DimImage() const {
    return dim ? dim->GetComponent<Image>() : nullptr;
}

void PopupManager::ShowDim() {
    if (!dim) {
        return;
    }
    dim->SetActive(true);
    dim->SetAsLastSibling();
    if (Image* image = DimImage()) {
        TweenService::Current().Kill(image);
        DOFade(image, kDimAlpha, kDimFadeSeconds).SetEase(Ease::OutQuad);
    }
}

void PopupManager::HideDim() {
    if (!dim) {
        if (openedPopupList.empty()) {
            onGameResume.Invoke();
        }
        return;
    }
    if (BasePopup* top = CurrentPopup()) {
        // Directly under the popup now in front, whichever side of it the dim stands on.
        int topIndex = top->node()->GetSiblingIndex();
        int dimIndex = dim->GetSiblingIndex();
        dim->SetSiblingIndex(dimIndex < topIndex ? topIndex - 1 : topIndex);
        return;
    }
    Image* image = DimImage();
    if (!image) {
        FinishDimFadeOut();
        return;
    }
    TweenService::Current().Kill(image);
    DOFade(image, 0, kDimFadeSeconds).SetEase(Ease::OutQuad).OnComplete([this] {
        FinishDimFadeOut();
    });
}

void PopupManager::FinishDimFadeOut() {
    dim->SetActive(false);
    onGameResume.Invoke();
}

}  // namespace velmora
