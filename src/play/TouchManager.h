#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"

namespace velmora {

// Turns touches and mouse clicks that miss the user interface into press and release reports for
// the board: position in screen pixels, phase and finger number.
class TouchManager : public Behaviour {
  public:
    void SetEnable() { isEnable = true; }
    void SetDisable() { isEnable = false; }
    bool Enabled() const { return isEnable; }

    void Update() override;

    bool isEnable = true;
    Event<Vec3, TouchPhase, int> onTouch;

  private:
    void ReadTouches(const Input& input);
    void ReadMouse(const Input& input);
};

}  // namespace velmora
