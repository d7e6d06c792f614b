#include "shell/QuitPopup.h"

#include "platform/core/Engine.h"

namespace velmora {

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
