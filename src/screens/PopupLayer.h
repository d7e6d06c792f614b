#pragma once

namespace velmora {

class MainManager;
class Node;
class PopupManager;

// The popup layer drawn over the game screen: a canvas of its own with the dim and every popup,
// each hidden until it is shown. Built under parent; the popups tell of main's stages and player
// record. Returns the layer's manager.
PopupManager* BuildPopupLayer(Node& parent, MainManager* main);

}  // namespace velmora
