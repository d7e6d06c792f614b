#pragma once

#include <string>

#include "platform/ui/UI.h"
#include "support/EngineFixture.h"

namespace velmora::testing {

// The engine with the UI installed and one scaled canvas (720 x 1280 reference) under the root.
class UiFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Boot();
    }
    void Restart(Vec2 screen, float match) {
        RestartWithScreen(screen);
        Boot(match);
    }
    void Boot(float match = 1.0f) {
        InstallUI(*engine);
        canvasNode = engine->root().CreateChild("Canvas");
        canvas = canvasNode->AddComponent<Canvas>();
        scaler = canvasNode->AddComponent<CanvasScaler>();
        scaler->matchWidthOrHeight = match;
    }

    // A child with a RectTransform placed by anchors, pivot, position and size.
    static RectTransform* AddRect(Node* parent, const std::string& name, Vec2 anchorMin,
                                  Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 sizeDelta) {
        Node* node = parent->CreateChild(name);
        auto* rt = node->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = position;
        rt->sizeDelta = sizeDelta;
        return rt;
    }
    // A centred box of the given size at a position from the canvas centre, with an image.
    static Image* AddBox(Node* parent, const std::string& name, Vec2 position, Vec2 size) {
        RectTransform* rt =
            AddRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        return rt->node()->AddComponent<Image>();
    }

    void MousePress(Vec2 p) { platform->InjectEvent({InputEvent::Type::MousePress, p, 0}); }
    void MouseRelease(Vec2 p) { platform->InjectEvent({InputEvent::Type::MouseRelease, p, 0}); }
    void Move(Vec2 p, int finger = 0) { platform->Move(p, finger); }
    void MouseMove(Vec2 p) { platform->InjectEvent({InputEvent::Type::MouseMove, p, 0}); }
    const HeadlessRenderer& renderer() { return platform->renderer(); }

    Node* canvasNode = nullptr;
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
};

}  // namespace velmora::testing
