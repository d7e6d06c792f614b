/*
 * Joins stage play to the application root and the popup layer, in both directions. Play asks it
 * for stages, the player record and popups; calls that need an absent popup layer do nothing or
 * answer false. The popups reach the stage in play through it, as their playState, and through
 * pause and resume listeners. These links are made in Start and undone in OnDestroy, so game and
 * popups must be set before Start.
 */
#include "screens/ShellPlayHost.h"

#include <utility>

#include "app/MainManager.h"
#include "play/GameManager.h"
#include "play/Teaching.h"
#include "popups/GameEnding.h"
#include "popups/PopupManager.h"
#include "popups/StageClear.h"
#include "popups/StageNavigator.h"
#include "progress/MedalTally.h"

namespace velmora {

void ShellPlayHost::Start() {
    ConnectPopups();
}

void ShellPlayHost::OnDestroy() {
    DisconnectPopups();
}

// The popups may outlive the stage in play; none of them may call into it afterwards.
void ShellPlayHost::ConnectPopups() {
    if (!popups || !game) {
        return;
    }
    Ref<GameManager> target = game;
    // Each listener carries its own handle instead of this, and tests it at every call, so a pause
    // after the controller has gone does nothing.
    pauseListener_ = popups->onGamePause.Subscribe([target] {
        if (target) {
            target->OnGamePause();
        }
    });
    resumeListener_ = popups->onGameResume.Subscribe([target] {
        if (target) {
            target->OnGameResume();
        }
    });
    popups->playState = this;
    // The cast gives null when there is no navigator or it is of another type, and the link is
    // then skipped.
    if (auto* navigator = dynamic_cast<StageNavigator*>(popups->stageNavigator)) {
        navigator->game = game;
    }
}

void ShellPlayHost::DisconnectPopups() {
    pauseListener_.Reset();
    resumeListener_.Reset();
    // Cleared only while it still points here: if another host has connected since, its link must
    // stay.
    if (popups && popups->playState == this) {
        popups->playState = nullptr;
    }
}

// Through the handle, so that the popups never ask a controller that has gone.
bool ShellPlayHost::AvailableTouch() const {
    return game && game->AvailableTouch();
}

BoardStatus ShellPlayHost::Status() const {
    return game ? game->Status() : BoardStatus::WaitingToStart;
}

// Returns true only if a teaching card was open and has now been closed.
bool ShellPlayHost::TakeBack() {
    Teaching* teaching = game ? game->teaching.get() : nullptr;
    if (!teaching || !teaching->CardOpen()) {
        return false;
    }
    teaching->CloseCard();
    return true;
}

const Stage* ShellPlayHost::GetStage(std::int32_t world, std::int32_t stage) const {
    return main ? main->GetStage(world, stage) : nullptr;
}

std::int32_t ShellPlayHost::MaxWorld() const {
    return main ? main->MaxWorld() : 0;
}

Player* ShellPlayHost::CurrentPlayer() const {
    return PlayerOf(main.get());
}

PlayModes* ShellPlayHost::CurrentModes() const {
    return ModesOf(main.get());
}

const Stage* ShellPlayHost::DailyStage(CalendarDay day) const {
    return main ? main->DailyStage(day) : nullptr;
}

bool ShellPlayHost::PopupOpen() const {
    return popups && popups->CurrentPopup();
}

void ShellPlayHost::ShowNavigation(StageChoice onSelect) {
    if (!popups) {
        return;
    }
    // If no navigator comes back, onSelect is dropped and never called.
    if (StageNavigator* navigator = popups->ShowNavigation()) {
        navigator->OnSelectStageEvent = std::move(onSelect);
    }
}

void ShellPlayHost::ShowStageClear(std::int32_t world, std::int32_t stage, float clearedTime,
                                   std::function<void()> onReplay,
                                   std::function<void()> onNextStage) {
    if (!popups) {
        return;
    }
    if (popups->stageClear) {
        // Set before the popup is shown, so that it is already in place while ShowStageClear runs.
        popups->stageClear->relaxed = game && game->Relaxed();
    }
    if (StageClear* popup = popups->ShowStageClear(world, stage, clearedTime)) {
        popup->onReplay = std::move(onReplay);
        popup->onNextStage = std::move(onNextStage);
    }
}

void ShellPlayHost::ShowDailyClear(CalendarDay day, float clearedTime, std::int32_t hints,
                                   std::function<void()> onReplay, std::function<void()> onNext) {
    if (!popups) {
        return;
    }
    if (StageClear* popup = popups->ShowDailyClear(day, clearedTime, hints)) {
        popup->onReplay = std::move(onReplay);
        popup->onNextStage = std::move(onNext);
    }
}

void ShellPlayHost::HideStageClear() {
    if (popups) {
        popups->HidePopup<StageClear>();
    }
}

// False without a popup layer, and then is not called in that case, so the caller must carry on
// itself. The tally is set before showing; without a player record that step is skipped but the
// ending is still asked for.
bool ShellPlayHost::ShowEnding(std::function<void()> then) {
    if (!popups) {
        return false;
    }
    const Player* player = CurrentPlayer();
    if (popups->gameEnding && main && player) {
        popups->gameEnding->SetTally(TallyOf(*player, main->catalogue()));
    }
    return popups->ShowEnding(std::move(then));
}

}  // namespace velmora
