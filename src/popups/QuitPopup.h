#pragma once

#include "platform/core/Object.h"
#include "popups/BasePopup.h"

namespace velmora {

class LocalizedText;
class MainManager;

// Asks whether to leave the game, and says whether the progress is kept.
class QuitPopup : public BasePopup {
  public:
    static constexpr const char* SAVED_TERM = "quit_message";
    static constexpr const char* UNSAVED_TERM = "quit_message_unsaved";
    // What a web page shows once the game has closed.
    static constexpr const char* GOODBYE_TERM = "closed_message";
    static constexpr const char* PLAY_AGAIN_TERM = "play_again";

    Ref<LocalizedText> message;
    // The application root whose last save the message tells of.
    Ref<MainManager> main;

    void OnClickYes();
    void OnClickNo();
    void OnClickBack() override;

    void Update() override;

  protected:
    void PreShow() override;

  private:
    void ShowSaveOutcome();
};

}  // namespace velmora
