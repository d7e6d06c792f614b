/*
 * Asks whether to leave the game and keeps its message in step with the last save's outcome. A yes
 * gives the platform its parting words before the request to quit, so they are in place when it
 * closes.
 */
#include "popups/QuitPopup.h"

#include "app/MainManager.h"
#include "platform/core/Engine.h"
#include "platform/services/Localization.h"
#include "uikit/LocalizedText.h"

namespace velmora {

void QuitPopup::PreShow() {
    ShowSaveOutcome();
}

// A browser may refuse a save some time after it was written.
void QuitPopup::Update() {
    ShowSaveOutcome();
}

void QuitPopup::ShowSaveOutcome() {
    const Player* player = PlayerOf(main.get());
    const char* term = player && player->LastSaveFailed() ? UNSAVED_TERM : SAVED_TERM;
    // Runs on each update, so the term is set only when it changes.
    if (message && message->term() != term) {
        message->SetTerm(term);
    }
}

void QuitPopup::OnClickYes() {
    Hide();
    const Localization& words = Localization::instance();
    Platform& platform = Engine::Current().platform();
    platform.SetGoodbye(words.Translate(GOODBYE_TERM), words.Translate(PLAY_AGAIN_TERM));
    platform.RequestQuit();
}

void QuitPopup::OnClickNo() {
    Hide();
}

void QuitPopup::OnClickBack() {
    Hide();
}

}  // namespace velmora
