#pragma once

namespace velmora {

class IntroManager;
class Node;

// The intro screen on its own canvas under introPanel: background, title, mascot and the start
// button with its pulsing ring. Returns the screen's IntroManager.
IntroManager* BuildIntroScreen(Node& introPanel);

}  // namespace velmora
