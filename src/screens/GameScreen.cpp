#include "screens/GameScreen.h"

#include <memory>

#include "platform/core/Node.h"
#include "screens/GameScreenBuilder.h"

namespace velmora {

Node* BuildGameScreen(Node& gamePanel, MainManager* main, PopupManager* popups) {
    Node* screen = gamePanel.AddChild(std::make_unique<Node>("GameScreen"));
    BuildStageScreen(*screen, main, popups);
    return screen;
}

}  // namespace velmora
