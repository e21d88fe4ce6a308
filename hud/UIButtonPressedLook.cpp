/*
 * Polls the selectable every frame and swaps the target image's sprite when the pressed state
 * differs from the one last shown.
 */
#include "hud/UIButtonPressedLook.h"

#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

void UIButtonPressedLook::Update() {
    const auto* selectable = GetComponent<platform::Selectable>();
    const bool pressed = selectable != nullptr && selectable->IsPressed();
    if (pressed != m_shownPressed) {
        Apply(pressed);
    }
}

void UIButtonPressedLook::OnDisable() {
    // Update does not run while disabled, so a press cut short here would otherwise leave the
    // pressed sprite showing.
    Apply(false);
}

void UIButtonPressedLook::Apply(bool pressed) {
    m_shownPressed = pressed;
    const auto* selectable = GetComponent<platform::Selectable>();
    auto* image =
        selectable != nullptr ? dynamic_cast<platform::Image*>(selectable->TargetGraphic()) : nullptr;
    if (image != nullptr) {
        image->SetSprite(pressed ? m_pressed : m_normal);
    }
}
