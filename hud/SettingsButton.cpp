/*
 * Shows either the debug or the back icon on waking and routes a tap to the matching GameContext
 * handler, both by the test-features flag. Without a GameContext a tap does nothing.
 */
#include "hud/SettingsButton.h"

#include "core/GameContext.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

void SettingsButton::Awake() {
    const bool testFeatures = GameContext::EnableTestFeatures();
    if (platform::Image* icon = m_debugIcon.Get()) {
        icon->GetGameObject()->SetActive(testFeatures);
    }
    if (platform::Image* icon = m_backIcon.Get()) {
        icon->GetGameObject()->SetActive(!testFeatures);
    }
}

void SettingsButton::OnClick() {
    if (GameContext::Instance == nullptr) {
        return;
    }
    if (GameContext::EnableTestFeatures()) {
        GameContext::Instance->OnButtonDebug();
        return;
    }
    GameContext::Instance->OnBackButton();
}
