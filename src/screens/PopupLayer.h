#pragma once

namespace velmora {

class Node;
class PopupManager;

// The popup layer drawn over the game screen: a canvas of its own with the dim and every popup,
// each hidden until it is shown. Built under parent; returns the layer's manager.
PopupManager* BuildPopupLayer(Node& parent);

}  // namespace velmora
