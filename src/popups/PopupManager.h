#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "play/BoardStatus.h"
#include "popups/BasePopup.h"
#include "progress/CalendarDay.h"

namespace velmora {

class GameEnding;
class Image;
class Node;
class QuitPopup;
class StageClear;
class StageNavigator;
struct PlayState;

// Owns the popup layer: keeps the stack of open popups, draws the dim directly under the popup
// in front, pauses the stage while any popup is open, and sends presses on the dim and the back
// key to the popup in front.
class PopupManager : public Behaviour {
  public:
    static constexpr float kDimAlpha = 0.5f;
    static constexpr float kDimFadeSeconds = 0.5f;

    static PopupManager* instance();

    // The layer's child "Dim": a full-screen image that catches presses.
    Ref<Node> dim;
    // The popups, found among the layer's children by name; none when the scene has no such child.
    BasePopup* stageNavigator = nullptr;
    StageClear* stageClear = nullptr;
    BasePopup* option = nullptr;
    QuitPopup* quitPopup = nullptr;
    BasePopup* emailPopup = nullptr;
    GameEnding* gameEnding = nullptr;
    // The open popups; the back is the popup in front.
    std::vector<BasePopup*> openedPopupList;
    // Raised every time a popup opens.
    Event<> onGamePause;
    // Raised when the last open popup has closed and the dim has faded out.
    Event<> onGameResume;
    // The stage in play, asked by the back key when no popup is open; set by its controller.
    PlayState* playState = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    ~PopupManager() override;

    BasePopup* CurrentPopup() const;
    // The navigator, so that the caller can tell it what to do with a chosen stage; none when the
    // layer's navigator is not a StageNavigator.
    StageNavigator* ShowNavigation();
    StageClear* ShowStageClear(std::int32_t worldNum, std::int32_t stageNum,
                               float timeRecordCurrent);
    StageClear* ShowDailyClear(CalendarDay day, float timeRecordCurrent, std::int32_t hints);
    void ShowOptionLayer();
    void ShowEmailPopup();
    void ShowQuitPopup();
    // Opens the ending with the action that follows it; none when the layer has no ending.
    GameEnding* ShowEnding(std::function<void()> onContinue);

    // Closes every open popup of class T, without waiting for their closing animations.
    template <class T>
    void HidePopup() {
        std::vector<BasePopup*> dropped;
        std::erase_if(openedPopupList, [&dropped](BasePopup* popup) {
            if (dynamic_cast<T*>(popup) == nullptr) {
                return false;
            }
            dropped.push_back(popup);
            return true;
        });
        if (dropped.empty()) {
            return;
        }
        for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) {
            (*it)->Hide();
        }
        HideDim();
    }

    // The open popup of class T nearest the front; none when there is none.
    template <class T>
    T* FindPopup() const {
        for (auto it = openedPopupList.rbegin(); it != openedPopupList.rend(); ++it) {
            if (T* found = dynamic_cast<T*>(*it)) {
                return found;
            }
        }
        return nullptr;
    }

    void OnShow(BasePopup* basePopup);
    void OnHide(BasePopup* pop);
    void ShowDim();
    void HideDim();

  private:
    void InitLayer();
    void ConnectPopupButtons();
    void ShowBehindOpenPopups(BasePopup* basePopup);
    void OnClickDim();
    void OnBackKey();
    // A back key pressed while play goes on but the board is busy (the turn after a popup, a
    // shuffle) is kept until the board is free, so that it never seems lost at random.
    void ActOnKeptBack();
    static bool PlayGoesOn(BoardStatus status);
    Image* DimImage() const;
    void FinishDimFadeOut();
    template <class T>
    T* FindChildPopup(const char* name) const;

    // A popup that outlives the manager must not call into it.
    std::vector<Subscription> popupListeners_;
    bool backKept_ = false;
};

}  // namespace velmora
