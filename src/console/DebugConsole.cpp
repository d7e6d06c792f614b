/*
 * Slides a strip of tabs, and below it one layer at a time, in from the top edge. Awake finds the
 * nodes by path and maps the tabs to their layers; after that Update feeds the layers and reads
 * the gesture, which starts the delayed Open or calls Fold. A tab click goes through OnClickTab to
 * AfterFold, which swaps layers once the strip is back up. The root's y is the shared state:
 * leadHeight when hidden, 0 with the strip alone, negative with a layer open.
 */
#include "console/DebugConsole.h"

#include <string>

#include "console/DebugConsoleLayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/UI.h"

namespace velmora {

void DebugConsole::Awake() {
    if (Node* found = node()->Find("safeArea/root")) {
        root = found->GetComponent<RectTransform>();
    }
    if (root) {
        root->anchoredPosition.y = leadHeight;
    }
    auto* own = node()->GetComponent<RectTransform>();
    Node* safeArea = node()->Find("safeArea");
    if (own && safeArea) {
        if (auto* rect = safeArea->GetComponent<RectTransform>()) {
            rect->sizeDelta = own->sizeDelta;
        }
    }
    SetUpTabs();
}

void DebugConsole::SetUpTabs() {
    tabs.clear();
    Node* strip = node()->Find("safeArea/root/tabs");
    if (!strip) {
        return;
    }
    for (const auto& child : strip->children()) {
        Node* tab = child.get();
        if (!tab->activeSelf()) {
            continue;
        }
        Node* layer = node()->Find("safeArea/root/layers/" + tab->name());
        if (auto* image = tab->GetComponent<Image>()) {
            image->color.a = kIdleTabAlpha;
        }
        // The strip's Fold button ends here: it has an image to dim but no layer of its name, so
        // it gets no entry.
        if (!layer) {
            continue;
        }
        layer->SetActive(false);
        auto* comp = layer->GetComponent<DebugConsoleLayer>();
        if (comp) {
            comp->Initialize(tab);
        }
        auto* rect = layer->GetComponent<RectTransform>();
        // The Log layer is 900 high, which gives 800: AfterFold moves the root down to y -800.
        tabs[tab] = {tab, layer, comp, (rect ? rect->sizeDelta.y : 0) - kStripHeight};
    }
}

void DebugConsole::Update() {
    for (auto& [key, tab] : tabs) {
        if (tab.comp) {
            tab.comp->ConsoleUpdate();
        }
    }
    ReadGesture();
}

void DebugConsole::ReadGesture() {
    const Input& input = engine().input();
    // A fourth finger ends the hold just as a lifted one does.
    if (input.touchCount() != kFingers) {
        t = 0;
    } else if (t >= 0) {
        t += static_cast<float>(engine().clock().deltaTime());
    }
    if (t > kHoldSeconds || input.consoleKeyDown()) {
        // A hold that goes on after it acted does nothing more until a finger is lifted.
        t = -1;
        if (open_) {
            Fold();
        } else {
            open_ = true;
            opening_ = StartSequence(Open());
        }
    }
}

void DebugConsole::Fold() {
    open_ = false;
    // Folding within Open's one-second delay would otherwise be undone when the strip slid in
    // afterwards.
    StopSequence(opening_);
    if (Node* selected = selectedTab.get()) {
        FadeTab(selected, kIdleTabAlpha);
        if (auto open = tabs.find(selected); open != tabs.end()) {
            open->second.layer->SetActive(false);
        }
        selectedTab = nullptr;
    }
    if (root) {
        engine().tweens().Kill(root.get());
        DOAnchorPosY(root.get(), leadHeight, kSlideSeconds, true).SetEase(Ease::InQuad);
    }
}

Sequence DebugConsole::Open() {
    co_await Seconds(kOpenDelay);
    if (root) {
        DOAnchorPosY(root.get(), 0, kSlideSeconds, true).SetEase(Ease::OutQuad);
    }
}

void DebugConsole::FadeTab(Node* tab, float alpha) {
    if (auto* image = tab ? tab->GetComponent<Image>() : nullptr) {
        DOFade(image, alpha, kTabFadeSeconds);
    }
}

void DebugConsole::OnClickTab(Node* go) {
    Node* previous = selectedTab.get();
    if (previous) {
        FadeTab(previous, kIdleTabAlpha);
    }
    if (go && go != previous) {
        FadeTab(go, 1);
    }
    if (!root) {
        return;
    }
    engine().tweens().Kill(root.get());
    // The callback runs after the slide, so it holds Refs and looks the nodes up again then.
    Ref<Node> target = go;
    Ref<Node> before = previous;
    // With no layer out there is nothing to slide up first. The kill may have stopped Open's slide
    // halfway, hence the y set by hand.
    if (!previous) {
        root->anchoredPosition.y = 0;
        AfterFold(go, previous);
        return;
    }
    DOAnchorPosY(root.get(), 0, kSlideSeconds, true)
        .SetEase(Ease::InOutBack)
        .OnComplete([this, target, before] { AfterFold(target.get(), before.get()); });
}

void DebugConsole::AfterFold(Node* go, Node* previous) {
    auto found = go ? tabs.find(go) : tabs.end();
    if (Node* selected = selectedTab.get()) {
        if (auto open = tabs.find(selected); open != tabs.end()) {
            open->second.layer->SetActive(false);
        }
    }
    // A click on the tab already open only closes its layer, and the strip stays at 0.
    if (found == tabs.end() || go == previous) {
        selectedTab = nullptr;
        return;
    }
    found->second.layer->SetActive(true);
    selectedTab = go;
    DOAnchorPosY(root.get(), -found->second.height, kSlideSeconds, true).SetEase(Ease::InOutBack);
}

}  // namespace velmora
