#pragma once

namespace velmora {

class Engine;
class GameManager;

// Builds the game's scene under the engine's root: the application root with its intro, game and
// popup panels, and everything on them. Gives the stage controller of its game screen.
GameManager* BuildGameScene(Engine& engine);

}  // namespace velmora
