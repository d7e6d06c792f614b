/*
 * Fills the ending panel with the player's tally, plays its opening and hands control on when the
 * player continues. Show restarts the mark's growth after the base opening; Continue, which the
 * back key also reaches, runs the stored action and then hides the popup.
 */
#include "popups/GameEnding.h"

#include <string>
#include <utility>

#include "audio/SoundManager.h"
#include "platform/core/Node.h"
#include "platform/core/Tween.h"
#include "uikit/LocalizedText.h"

namespace velmora {

void GameEnding::Show() {
    BasePopup::Show();
    if (Node* grown = mark.get()) {
        // A growth left from an earlier showing would compete with the new one for the scale.
        TweenService::Current().Kill(grown);
        grown->localScale = {0, 0, 1};
        DOScale(grown, {1, 1, 1}, kMarkGrowSeconds).SetEase(Ease::OutBounce);
    }
    SoundManager::instance()->Play(SFX::StageGoldTag);
}

void GameEnding::SetTally(const MedalTally& tally) {
    const std::string of = std::to_string(tally.stages);
    if (LocalizedText* cleared = clearedCount.get()) {
        cleared->SetTerm("ending_stages", {std::to_string(tally.cleared), of});
    }
    if (LocalizedText* golds = goldCount.get()) {
        golds->SetTerm("ending_golds", {std::to_string(tally.golds), of});
    }
    if (LocalizedText* left = goldsLeft.get()) {
        // With 60 stages and 45 golds, 15 are left to win.
        const int toWin = tally.stages - tally.golds;
        if (toWin > 0) {
            left->SetTerm("ending_gold_left", {std::to_string(toWin)});
        } else {
            left->SetTerm("all_gold");
        }
    }
}

void GameEnding::Continue() {
    if (IsBusy()) {
        return;
    }
    // Set before the action runs, so that a second press returns at the check above.
    IamBusy(true);
    // Whatever comes next opens before this popup closes, so the stage never resumes between.
    if (auto next = std::exchange(onContinue, nullptr)) {
        next();
    }
    Hide();
}

}  // namespace velmora
