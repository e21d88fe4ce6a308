/*
 * Opens the dialog named by m_menu on each button click; the name is read at click time, and the
 * sound plays even without a controller.
 */
#include "hud/UIButtonOpenMenu.h"

#include "core/AudioManager.h"
#include "hud/UIController.h"
#include "platform/ui/Selectable.h"

void UIButtonOpenMenu::Awake() {
    if (auto* button = GetComponent<platform::Button>()) {
        m_click = platform::EventSubscription(button->OnClick(), [this] { OnClick(); });
    }
}

void UIButtonOpenMenu::OnClick() {
    if (UIController::Instance != nullptr) {
        UIController::Instance->OpenDialog(m_menu, false);
    }
    AudioManager::SoundPlay(AudioType::ClickButton);
}
