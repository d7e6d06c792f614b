#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace velmora {

class GroupOpacity;
class LocalizedText;

// One line of text on a plate over the board, telling the player what the game is doing or
// what to do. It fades in, and out again after a while or when told.
class HudMessage : public Behaviour {
  public:
    static constexpr float kFadeSeconds = 0.25f;

    Ref<LocalizedText> text;
    Ref<GroupOpacity> opacity;

    // seconds <= 0: shown until Hide().
    void Show(const std::string& term, double seconds);
    void Hide();
    bool IsShowing() const { return showing_; }
    const std::string& term() const;

  private:
    Sequence HideAfter(double seconds);

    SequenceHandle timer_;
    bool showing_ = false;
};

}  // namespace velmora
