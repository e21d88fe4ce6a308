/*
 * Ties a menu component to the UI element on its object. Nearly everything goes through UiElement,
 * which finds or creates the element and caches it; showing and hiding then call a hook for the
 * derived menu.
 */
#include "hud/UIMenu.h"

#include "hud/UIController.h"
#include "platform/scene/GameObject.h"

platform::UIElement* UIMenu::UiElement() const {
    if (platform::UIElement* cached = m_uiElement.Get()) {
        return cached;
    }
    platform::UIElement* element = GetComponent<platform::UIElement>();
    if (element == nullptr) {
        element = GetGameObject()->AddComponent<platform::UIElement>();
        element->SetName(GetName());
        // Hidden at once, so that merely asking for the element does not make the menu visible.
        element->Hide(true);
    }
    m_uiElement = element;
    return element;
}

bool UIMenu::HasUiElement() const {
    // Looks without creating; going through UiElement would add an element and make the answer
    // always true.
    return m_uiElement.Get() != nullptr || GetComponent<platform::UIElement>() != nullptr;
}

const std::string& UIMenu::MenuName() const {
    return UiElement()->Name();
}

bool UIMenu::IsInUse() const {
    return UiElement()->IsVisible();
}

bool UIMenu::IsOnScreen() const {
    return UiElement()->IsOnScreen();
}

void UIMenu::ShowUiElement(bool instant) {
    // The object is activated before its element is shown; hiding does not deactivate it again.
    GetGameObject()->SetActive(true);
    UiElement()->Show(instant);
    OnShowUiElement();
}

void UIMenu::HideUiElement(bool instant) {
    UiElement()->Hide(instant);
    OnHideUiElement();
}

void UIMenu::OnBackKey() {
    if (UIController::Instance != nullptr) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}
