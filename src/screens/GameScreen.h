#pragma once

namespace velmora {

class GameManager;
class MainManager;
class Node;
class PopupManager;

// The game screen under gamePanel, named "GameScreen": the board with its stage picture, the
// top and bottom bars and the stage play controller. Returns that controller.
GameManager* BuildGameScreen(Node& gamePanel, MainManager* main, PopupManager* popups);

}  // namespace velmora
