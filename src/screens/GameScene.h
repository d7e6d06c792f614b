#pragma once

namespace velmora {

class Engine;
class GameManager;
class MainManager;

// What the rest of the run is handed of the scene it built.
struct GameSceneParts {
    MainManager* root = nullptr;
    // The controller of the game screen's stage.
    GameManager* stage = nullptr;
};

// Builds the game's scene under the engine's root: the application root with its intro, game and
// popup panels, and everything on them.
GameSceneParts BuildGameScene(Engine& engine);

}  // namespace velmora
