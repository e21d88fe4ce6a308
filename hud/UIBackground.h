#pragma once

#include "hud/UIMenu.h"
#include "platform/math/Color32.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

namespace platform {
class Button;
class Image;
} // namespace platform

// The one background behind a stacked dialog: dims the screen for dialogs that ask for it and closes the
// top dialog on a tap beside it. Drawn above the HUD and below the dialogs. A scene singleton.
class UIBackground : public platform::SceneSingleton<UIBackground, UIMenu> {
public:
    platform::Color32 m_overlayEnabledColor{0, 0, 0, 154};
    platform::Ref<platform::Image> m_overlayImage;
    // Its click is wired to CloseButtonCallback.
    platform::Ref<platform::Button> m_closeButton;

    void Show(UIMenu* foreground, bool instant);
    // Clears the foreground and hides.
    void Hide(bool instant);
    // The tap on the background.
    void CloseButtonCallback();

    UIMenu* Foreground() const { return m_foregroundMenu.Get(); }
    void ClearForeground() { m_foregroundMenu = nullptr; }
    bool IsWaitingForTouchOff() const { return m_waitForTouchOff; }

protected:
    void Update() override;

private:
    static int TouchesDown();

    platform::Ref<UIMenu> m_foregroundMenu;
    bool m_waitForTouchOff = false;
};
