#include "shell/GameEnding.h"

#include <utility>

#include "audio/SoundManager.h"
#include "platform/core/Node.h"
#include "platform/core/Tween.h"

namespace velmora {

void GameEnding::Show() {
    BasePopup::Show();
    if (Node* grown = mark.get()) {
        TweenService::Current().Kill(grown);
        grown->localScale = {0, 0, 1};
        DOScale(grown, {1, 1, 1}, kMarkGrowSeconds).SetEase(Ease::OutBounce);
    }
    SoundManager::instance()->Play(SFX::StageGoldTag);
}

void GameEnding::Continue() {
    if (IsBusy()) {
        return;
    }
    IamBusy(true);
    // Whatever comes next opens before this popup closes, so the stage never resumes between.
    if (auto next = std::exchange(onContinue, nullptr)) {
        next();
    }
    Hide();
}

}  // namespace velmora
