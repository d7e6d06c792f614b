#pragma once

namespace velmora {

class DebugConsole;
class GameManager;
class Node;

// The debug console under parent, on a canvas of its own over everything else: the sliding
// panel with the "Log" and "Board" tabs and their layers. gameManager's board is the one the
// board layer rebuilds (none: the layer only counts).
DebugConsole* BuildDebugConsole(Node& parent, GameManager* gameManager);

}  // namespace velmora
