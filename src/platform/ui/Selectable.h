#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Drawable.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIEvent.h"

namespace velmora {

class Graphic;
class Node;

// How a selectable tints its target graphic (the well-known engine's defaults).
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class Transition { None, ColorTint };

// Base of the pressable controls. It takes a press while it is interactable, active, enabled and
// no GroupOpacity above it says interactable false; held down, it tints its target darker.
class Selectable : public Behaviour,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerClickHandler {
  public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // Tinted graphic; an Image or Text on the same node when not set.
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    bool IsPressed() const { return pressed_ && inside_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPressInside(bool inside) override;
    void OnPointerUp(const PointerEvent& event) override;

  protected:
    void ApplyTint();
    void OnAncestryChanged() override { groups_.Invalidate(); }

  private:
    bool pressed_ = false;
    bool inside_ = false;
    mutable GroupChain groups_;
};

// Raises onClick when a pointer goes down and up on it.
class Button : public Selectable {
  public:
    UIEvent<> onClick;

    void OnPointerClick(const PointerEvent& event) override;
    // The same as a click by the pointer, for code and tests.
    void Click();
};

// A switch: each click flips isOn and raises onValueChanged with the new state. `graphic` is shown
// while on, `offGraphic` while off.
class Toggle : public Selectable {
  public:
    UIEvent<bool> onValueChanged;
    Ref<Node> graphic;
    Ref<Node> offGraphic;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override;
    void OnPointerClick(const PointerEvent& event) override;

  private:
    void ShowMarks();
    bool isOn_ = true;
};

// Raises onPointerDown (with the screen position) when a press lands on its node or below.
class PointerDownListener : public Component, public PointerDownHandler {
  public:
    UIEvent<Vec2> onPointerDown;

    void OnPointerDown(const PointerEvent& event) override { onPointerDown.Invoke(event.position); }
};

}  // namespace velmora
