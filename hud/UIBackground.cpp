/*
 * Keeps one background in step with the dialog in front of it and turns a tap beside that dialog
 * into a close. Show notes the foreground menu and any touch still down, and CloseButtonCallback
 * checks both.
 */
#include "hud/UIBackground.h"

#include "core/GameContext.h"
#include "core/TouchInput.h"
#include "hud/UIController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

int UIBackground::TouchesDown() {
    const GameContext* game = GameContext::Instance;
    if (game == nullptr || game->Touch() == nullptr) {
        return 0;
    }
    return game->Touch()->TouchCount();
}

void UIBackground::Show(UIMenu* foreground, bool instant) {
    m_foregroundMenu = foreground;
    if (platform::Image* image = m_overlayImage.Get()) {
        const bool dims = foreground == nullptr || foreground->m_useBackgroundOverlay;
        image->SetColor(dims ? platform::Color(m_overlayEnabledColor) : platform::Color::Clear());
    }
    // A finger still down when the dialog opens must lift first, or its release could count as a
    // tap here and close the dialog at once.
    m_waitForTouchOff = TouchesDown() > 0;
    ShowUiElement(instant);
}

void UIBackground::Hide(bool instant) {
    ClearForeground();
    HideUiElement(instant);
}

void UIBackground::Update() {
    if (m_waitForTouchOff && TouchesDown() == 0) {
        m_waitForTouchOff = false;
    }
}

void UIBackground::CloseButtonCallback() {
    UIMenu* foreground = Foreground();
    UIController* controller = UIController::Instance;
    // CloseTopDialog takes no menu, so the foreground has to be the top dialog or another one
    // would close.
    if (m_waitForTouchOff || foreground == nullptr || !foreground->m_useBackgroundClose ||
        foreground->IsBusy() || controller == nullptr || !controller->IsTopDialog(foreground)) {
        return;
    }
    controller->CloseTopDialog(false);
}
