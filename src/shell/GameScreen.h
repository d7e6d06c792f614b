#pragma once

namespace velmora {

class Node;

// The game screen under gamePanel, named "GameScreen": for now its background, on a canvas drawn
// below the world so that the board's tiles show over it. Returns the "GameScreen" node.
Node* BuildGameScreen(Node& gamePanel);

}  // namespace velmora
