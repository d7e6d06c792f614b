#pragma once

#include <map>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace velmora {

class DebugConsoleLayer;
class Node;
class RectTransform;

// A hidden developer panel: three fingers held for more than ten seconds (or the console key on a
// desktop) slide a strip of tabs in from the top edge; each tab opens its layer below the strip.
// The same gesture or key, or the strip's fold button, slides it away again, as the strip covers
// the top of the game screen.
class DebugConsole : public Behaviour {
  public:
    static constexpr float kHoldSeconds = 10.0f;
    static constexpr int kFingers = 3;
    static constexpr double kOpenDelay = 1.0;
    static constexpr float kSlideSeconds = 0.7f;
    static constexpr float kTabFadeSeconds = 0.5f;
    static constexpr float kIdleTabAlpha = 0.5f;
    // The part of a layer the tab strip covers.
    static constexpr float kStripHeight = 100;

    struct Tab {
        Node* tab = nullptr;
        Node* layer = nullptr;
        DebugConsoleLayer* comp = nullptr;
        float height = 0;
    };

    float leadHeight = 100;
    Ref<RectTransform> root;
    Ref<Node> selectedTab;
    std::map<const Node*, Tab> tabs;
    // Seconds three fingers have been held; -1 from the moment a hold opened or folded the
    // console until a finger is lifted.
    float t = 0;

    void Awake() override;
    void Update() override;
    void OnClickTab(Node* go);
    bool IsOpen() const { return open_; }
    // Closes the open layer and slides the strip out of sight; the gesture or key brings it back.
    void Fold();

  private:
    void SetUpTabs();
    void ReadGesture();
    Sequence Open();
    void AfterFold(Node* go, Node* previous);
    static void FadeTab(Node* tab, float alpha);

    bool open_ = false;
    SequenceHandle opening_;
};

}  // namespace velmora
