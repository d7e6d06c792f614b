#pragma once

#include "shell/BasePopup.h"

namespace velmora {

// Asks whether to leave the game.
class QuitPopup : public BasePopup {
  public:
    void OnClickYes();
    void OnClickNo();
    void OnClickBack() override;
};

}  // namespace velmora
