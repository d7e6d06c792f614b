#pragma once

namespace velmora {

class GameManager;
class Node;

// Puts the stage play screen together under gameScreen: the board a little below the middle with
// the stage background behind it, and the HUD canvas (times and pair count at the top; hint,
// shuffle and stages buttons at the bottom). Returns the stage play controller, which starts the
// first stage when the screen is first shown.
GameManager* BuildStageScreen(Node& gameScreen);

}  // namespace velmora
