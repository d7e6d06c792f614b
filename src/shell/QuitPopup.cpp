/*
 * Picks the saved or unsaved text from the player's last save result, with no player counting as
 * saved; each button closes the popup, and yes also requests quitting.
 */
#include "shell/QuitPopup.h"

#include "platform/core/Engine.h"
#include "shell/MainManager.h"
#include "uikit/LocalizedText.h"

namespace velmora {

void QuitPopup::PreShow() {
    const Player* player = MainManager::CurrentPlayer();
    if (message) {
        message->SetTerm(player && player->LastSaveFailed() ? UNSAVED_TERM : SAVED_TERM);
    }
}

void QuitPopup::OnClickYes() {
    Hide();
    Engine::Current().platform().RequestQuit();
}

void QuitPopup::OnClickNo() {
    Hide();
}

void QuitPopup::OnClickBack() {
    Hide();
}

}  // namespace velmora
