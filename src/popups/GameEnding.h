#pragma once

#include <functional>

#include "platform/core/Object.h"
#include "popups/BasePopup.h"
#include "progress/MedalTally.h"

namespace velmora {

class LocalizedText;
class Node;

// The end of the game: shown once, when the last stage is cleared for the first time, before its
// stage clear popup. The all-cleared mark grows in with a fanfare, under it the player's tally
// and the gold medals still to win; the button, a tap beside the panel or the back key go on.
class GameEnding : public BasePopup {
  public:
    static constexpr float kMarkGrowSeconds = 1.2f;

    // Grows in when the popup opens.
    Ref<Node> mark;
    Ref<LocalizedText> clearedCount;
    Ref<LocalizedText> goldCount;
    // The golds still to win, or that every one is won.
    Ref<LocalizedText> goldsLeft;

    // Writes the tally into the panel; called before Show.
    void SetTally(const MedalTally& tally);
    // Run once when the player goes on, before this popup closes; assigned by the caller.
    std::function<void()> onContinue;

    void Show() override;
    void Continue();
    void OnClickBack() override { Continue(); }

  protected:
    void PreShow() override { IamBusy(false); }
};

}  // namespace velmora
