#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UIElement.h"

#include <string>
#include <string_view>

// The base of every dialog, HUD panel and separately shown HUD piece: a component beside one UI element,
// opened and closed by the element's name through UIController.
class UIMenu : public platform::Component {
public:
    static constexpr std::string_view CategoryDialog = "VaviVudodar";
    static constexpr std::string_view CategoryOverlay = "VaviVudodarHUD";

    bool m_useBackgroundClose = false;
    bool m_useBackgroundOverlay = false;

    // The element on the same object, added (named after the object, hidden) when the object has none.
    platform::UIElement* UiElement() const;
    // Whether the object carries its own element (menus without one are not registered).
    bool HasUiElement() const;
    // The element's name.
    const std::string& MenuName() const;
    // The element is visible.
    bool IsInUse() const;
    // The element's canvas is enabled; stays true while a hide animation runs.
    bool IsOnScreen() const;
    void ShowUiElement(bool instant);
    void HideUiElement(bool instant);

    virtual bool IsBusy() const { return false; }
    // The back key while this dialog is on top: what its cancel control does. By default it closes.
    virtual void OnBackKey();

protected:
    virtual void OnShowUiElement() {}
    virtual void OnHideUiElement() {}

private:
    mutable platform::Ref<platform::UIElement> m_uiElement;
};
