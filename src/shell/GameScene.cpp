#include "shell/GameScene.h"

#include <memory>

#include "console/DebugConsoleBuilder.h"
#include "platform/core/Engine.h"
#include "platform/ui/UI.h"
#include "play/GameManager.h"
#include "shell/GameScreen.h"
#include "shell/IntroScreen.h"
#include "shell/MainManager.h"
#include "shell/PopupLayer.h"

namespace velmora {
namespace {

void FitCanvasScalers(Node* panel, float match) {
    for (CanvasScaler* scaler : panel->GetComponentsInChildren<CanvasScaler>()) {
        scaler->matchWidthOrHeight = match;
    }
}

}  // namespace

GameManager* BuildGameScene(Engine& engine) {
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
    auto* stage = gameScreen->GetComponentInChildren<GameManager>();
    BuildDebugConsole(*consolePanel, stage);
    auto* manager = main->AddComponent<MainManager>();
    manager->introPanel = introPanel;
    manager->gamePanel = gamePanel;
    manager->layerPanel = layerPanel;
    manager->onFitPanel = FitCanvasScalers;
    engine.root().AddChild(std::move(main));
    return stage;
}

}  // namespace velmora
