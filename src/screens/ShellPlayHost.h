#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "play/PlayHost.h"
#include "popups/PlayState.h"

namespace velmora {

class GameManager;
class MainManager;
class PopupManager;

// Gives stage play the application's stages, player record and popups, tells the stage in play
// when a popup pauses and resumes it, and answers the popups' questions about it. The application
// root and the popup layer are given by whoever puts the screen together: a screen built on its
// own has neither, and then plays without them.
class ShellPlayHost : public PlayHost, public PlayState {
  public:
    Ref<GameManager> game;
    Ref<MainManager> main;
    Ref<PopupManager> popups;

    void Start() override;
    void OnDestroy() override;

    bool AvailableTouch() const override;
    BoardStatus Status() const override;
    bool TakeBack() override;

    const Stage* GetStage(std::int32_t world, std::int32_t stage) const override;
    std::int32_t MaxWorld() const override;
    Player* CurrentPlayer() const override;
    PlayModes* CurrentModes() const override;
    const Stage* DailyStage(CalendarDay day) const override;
    bool PopupOpen() const override;
    void ShowNavigation(StageChoice onSelect) override;
    void ShowStageClear(std::int32_t world, std::int32_t stage, float clearedTime,
                        std::function<void()> onReplay, std::function<void()> onNextStage) override;
    void ShowDailyClear(CalendarDay day, float clearedTime, std::int32_t hints,
                        std::function<void()> onReplay, std::function<void()> onNext) override;
    void HideStageClear() override;
    bool ShowEnding(std::function<void()> then) override;

  private:
    void ConnectPopups();
    void DisconnectPopups();

    Subscription pauseListener_;
    Subscription resumeListener_;
};

}  // namespace velmora
