#pragma once

namespace velmora {

class Node;

// The game screen under gamePanel, named "GameScreen": the board with its stage picture, the
// top and bottom bars and the stage play controller. Returns the "GameScreen" node.
Node* BuildGameScreen(Node& gamePanel);

}  // namespace velmora
