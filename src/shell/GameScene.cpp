#include "shell/GameScene.h"

#include "platform/core/Engine.h"

namespace velmora {

void BuildGameScene(Engine& engine) {
    Node* main = engine.root().CreateChild("MainManager");
    main->CreateChild("IntroPanel");
    main->CreateChild("GamePanel")->SetActive(false);
    main->CreateChild("LayerPanel");
}

}  // namespace velmora
