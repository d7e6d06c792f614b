#include "shell/GameScene.h"

#include <memory>

#include "platform/core/Engine.h"
#include "shell/MainManager.h"

namespace velmora {

void BuildGameScene(Engine& engine) {
    // Put together off the scene, so that MainManager wakes with its panels already in place.
    auto main = std::make_unique<Node>("MainManager");
    Node* introPanel = main->CreateChild("IntroPanel");
    Node* gamePanel = main->CreateChild("GamePanel");
    gamePanel->SetActive(false);
    Node* layerPanel = main->CreateChild("LayerPanel");
    auto* manager = main->AddComponent<MainManager>();
    manager->introPanel = introPanel;
    manager->gamePanel = gamePanel;
    manager->layerPanel = layerPanel;
    engine.root().AddChild(std::move(main));
}

}  // namespace velmora
