#pragma once

namespace velmora {

class GameManager;
class MainManager;
class Node;
class PopupManager;

// Puts the stage play screen together under gameScreen: the board a little below the middle with
// the stage background behind it, and the HUD canvas (times and pair count at the top; hint,
// shuffle and stages buttons at the bottom). Returns the stage play controller, which starts the
// first stage when the screen is first shown. It plays with the application root and the popup
// layer given; a screen built without them plays on its own.
GameManager* BuildStageScreen(Node& gameScreen, MainManager* main, PopupManager* popups);

}  // namespace velmora
