#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace velmora {

class GroupOpacity;
class Node;

// Base of every popup: the same opening (content grows from nothing and fades in) and closing
// (content fades out) for all, the two notifications the popup manager listens to, and a busy
// flag with which a popup ignores repeated taps while it acts.
class BasePopup : public Behaviour {
  public:
    static constexpr float kOpenScaleSeconds = 0.5f;
    static constexpr float kOpenFadeSeconds = 0.3f;
    static constexpr float kCloseFadeSeconds = 0.3f;

    // The child holding the visible content; it carries a GroupOpacity.
    Ref<Node> root;
    // Raised at the end of Show, with the popup itself.
    Event<BasePopup*> onShow;
    // Raised when the closing animation has ended, with the popup itself.
    Event<BasePopup*> onHide;

    bool IsBusy() const { return busy; }
    // From Show until the content has grown to its full size.
    bool IsOpening() const { return opening_; }

    void Start() override;
    virtual void Show();
    virtual void Hide();
    virtual void OnClickBack() {}

  protected:
    virtual void IamBusy(bool b) { busy = b; }
    // Fills in the content just before the popup opens.
    virtual void PreShow() {}

  private:
    GroupOpacity* RootOpacity() const;
    void FinishHide();

    bool busy = false;
    bool shown_ = false;
    bool opening_ = false;
};

}  // namespace velmora
