#include "screens/GameScene.h"

#include <memory>

#include "app/MainManager.h"
#include "console/DebugConsoleBuilder.h"
#include "intro/IntroScreen.h"
#include "platform/core/Engine.h"
#include "platform/ui/UI.h"
#include "play/GameManager.h"
#include "play/PlayHost.h"
#include "popups/PopupManager.h"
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

GameSceneParts BuildGameScene(Engine& engine) {
    InstallUI(engine);
    // Put together off the scene, so that MainManager wakes with its panels already in place.
    auto main = std::make_unique<Node>("MainManager");
    auto* manager = main->AddComponent<MainManager>();
    Node* introPanel = main->CreateChild("IntroPanel");
    BuildIntroScreen(*introPanel, manager);
    Node* gamePanel = main->CreateChild("GamePanel");
    gamePanel->SetActive(false);
    Node* layerPanel = main->CreateChild("LayerPanel");
    // Before the game screen, whose stage play opens these popups.
    PopupManager* popups = BuildPopupLayer(*layerPanel, manager);
    GameManager* game = BuildGameScreen(*gamePanel, manager, popups);
    // Beside the panels rather than on the game screen, so that it hears the log from the start.
    Node* consolePanel = main->CreateChild("ConsolePanel");
    BuildDebugConsole(*consolePanel, game);
    manager->introPanel = introPanel;
    manager->gamePanel = gamePanel;
    manager->layerPanel = layerPanel;
    manager->onFitPanel = FitCanvasScalers;
    manager->stageRuns = [game = Ref<GameManager>(game)] {
        return game && game->Status() == BoardStatus::Playing &&
               !(game->host && game->host->PopupOpen());
    };
    engine.root().AddChild(std::move(main));
    return {manager, game};
}

}  // namespace velmora
