/*
 * Turns pointer events into a pressed state, a tint, and the click and toggle notifications.
 * Handlers change the state and call ApplyTint at once, while Update repeats the check every
 * frame. Button and Toggle act only on a click and ask IsInteractable again at that moment.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Drawable.h"
#include "platform/core/Node.h"
#include "platform/ui/Graphic.h"

namespace velmora {

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) {
        return false;
    }
    groups_.Refresh(node());
    return groups_.Interactable();
}

void Selectable::Awake() {
    if (!targetGraphic && node()) {
        targetGraphic = node()->GetComponent<Graphic>();
    }
    ApplyTint();
}

void Selectable::Update() {
    // A group above can be switched off without any call here, so the press is dropped by polling
    // and does not come back when the group is switched on again.
    if (!IsInteractable()) {
        pressed_ = false;
    }
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* target = targetGraphic.get();
    if (!target || transition != Transition::ColorTint) {
        return;
    }
    if (!IsInteractable()) {
        target->stateTint = colors.disabledColor;
    } else {
        target->stateTint = IsPressed() ? colors.pressedColor : colors.normalColor;
    }
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) {
        return;
    }
    pressed_ = true;
    inside_ = true;
    ApplyTint();
}

// Leaving the node only hides the pressed look; pressed_ stays, so sliding back in shows it again.
void Selectable::OnPressInside(bool inside) {
    inside_ = inside;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void Button::Click() {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowMarks();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) {
        return;
    }
    // State and marks change first, so listeners already see the new isOn().
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowMarks();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) {
        SetIsOn(!isOn_);
    }
}

void Toggle::ShowMarks() {
    if (Node* on = graphic.get()) {
        on->SetActive(isOn_);
    }
    if (Node* off = offGraphic.get()) {
        off->SetActive(!isOn_);
    }
}

}  // namespace velmora
