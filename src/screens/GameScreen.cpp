/*
 * Hangs a node under the panel and has BuildStageScreen fill it.
 */
#include "screens/GameScreen.h"

#include <memory>

#include "platform/core/Node.h"
#include "screens/GameScreenBuilder.h"

namespace velmora {

GameManager* BuildGameScreen(Node& gamePanel, MainManager* main, PopupManager* popups) {
    // The panel takes ownership; `screen` is only a borrowed pointer.
    Node* screen = gamePanel.AddChild(std::make_unique<Node>("GameScreen"));
    return BuildStageScreen(*screen, main, popups);
}

}  // namespace velmora
