#pragma once

namespace velmora {

class IntroManager;
class MainManager;
class Node;

// The intro screen on its own canvas under introPanel: background, title, mascot and the start
// button with its pulsing ring, which shows main's game panel. Returns the screen's IntroManager.
IntroManager* BuildIntroScreen(Node& introPanel, MainManager* main);

}  // namespace velmora
