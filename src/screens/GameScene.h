#pragma once

namespace velmora {

class Engine;
class MainManager;

// Builds the game's scene under the engine's root: the application root with its intro, game and
// popup panels, and everything on them. Returns the application root.
MainManager* BuildGameScene(Engine& engine);

}  // namespace velmora
