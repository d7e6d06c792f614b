#include "screens/GameScene.h"

#include <memory>

#include "app/MainManager.h"
#include "console/DebugConsoleBuilder.h"
#include "intro/IntroScreen.h"
#include "platform/core/Engine.h"
#include "platform/ui/UI.h"
#include "play/GameManager.h"
#include "screens/GameScreen.h"
#include "screens/PopupLayer.h"

namespace velmora {
namespace {

void FitCanvasScalers(Node* panel, float match) {
    for (CanvasScaler* scaler : panel->GetComponentsInChildren<CanvasScaler>()) {
        scaler->matchWidthOrHeight = match;
    }
}

}  // namespace

void BuildGameScene(Engine& engine) {
    InstallUI(engine);
    // Put together off the scene, so that MainManager wakes with its panels already in place.
    auto main = std::make_unique<Node>("MainManager");
    Node* introPanel = main->CreateChild("IntroPanel");
    BuildIntroScreen(*introPanel);
    Node* gamePanel = main->CreateChild("GamePanel");
    gamePanel->SetActive(false);
    Node* gameScreen = BuildGameScreen(*gamePanel);
    Node* layerPanel = main->CreateChild("LayerPanel");
    BuildPopupLayer(*layerPanel);
    // Beside the panels rather than on the game screen, so that it hears the log from the start.
    Node* consolePanel = main->CreateChild("ConsolePanel");
    BuildDebugConsole(*consolePanel, gameScreen->GetComponentInChildren<GameManager>());
    auto* manager = main->AddComponent<MainManager>();
    manager->introPanel = introPanel;
    manager->gamePanel = gamePanel;
    manager->layerPanel = layerPanel;
    manager->onFitPanel = FitCanvasScalers;
    engine.root().AddChild(std::move(main));
}

}  // namespace velmora
