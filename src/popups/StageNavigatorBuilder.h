#pragma once

namespace velmora {

class Node;
class PopupBuilder;
class StageNavigator;

// The navigator popup under the popup layer, named "StageNavigator": its panel, the scroll view
// with the world and stage pages and their item templates, the page header, the close and
// options buttons, and the character template "spine".
StageNavigator* BuildStageNavigator(Node* layer, const PopupBuilder& ui);

}  // namespace velmora
