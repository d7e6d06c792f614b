#pragma once

namespace velmora {

class Engine;

// Builds the game's scene under the engine's root: the application root with its intro, game and
// popup panels, and everything on them.
void BuildGameScene(Engine& engine);

}  // namespace velmora
