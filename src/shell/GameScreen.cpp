/*
 * Puts the game screen together as a node without a parent, with its canvas, scaler and background
 * picture, and then attaches it to the game panel. The panel takes ownership in that last step,
 * and the caller gets a plain pointer it must not delete.
 */
#include "shell/GameScreen.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/UI.h"

namespace velmora {
namespace {

// Negative canvas layers draw below the world, where the board lives.
constexpr int kBackgroundCanvasLayer = -1;

void AddBackground(Node* screen) {
    Node* background = screen->CreateChild("Background");
    background->AddComponent<RectTransform>()->Stretch();
    auto* image = background->AddComponent<Image>();
    image->sprite = Engine::Current().resources().LoadPicture("bg_0");
    // The picture stretches over the whole screen, so as a raycast target it could take touches
    // meant for other things.
    image->raycastTarget = false;
}

}  // namespace

Node* BuildGameScreen(Node& gamePanel) {
    auto screen = std::make_unique<Node>("GameScreen");
    screen->AddComponent<RectTransform>();
    screen->AddComponent<Canvas>()->layer = kBackgroundCanvasLayer;
    screen->AddComponent<CanvasScaler>();
    AddBackground(screen.get());
    return gamePanel.AddChild(std::move(screen));
}

}  // namespace velmora
