#pragma once

#include "platform/core/Behaviour.h"

namespace velmora {

class Node;

// A layer of the debug console, opened by the tab of the same name.
class DebugConsoleLayer : public Behaviour {
  public:
    // Called once when the console is created, with the layer's tab.
    virtual void Initialize(Node* /*tab*/) {}
    // Called by the console every frame, shown or not: the place to take in what arrived.
    virtual void ConsoleUpdate() {}
};

// Marks a tab button of the console.
class DebugConsoleTab : public Component {};

}  // namespace velmora
