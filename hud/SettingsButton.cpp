#include "hud/SettingsButton.h"

#include "core/Game.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

void SettingsButton::Awake() {
    const bool testFeatures = Game::EnableTestFeatures();
    if (platform::Image* icon = m_debugIcon.Get()) {
        icon->GetGameObject()->SetActive(testFeatures);
    }
    if (platform::Image* icon = m_backIcon.Get()) {
        icon->GetGameObject()->SetActive(!testFeatures);
    }
}

void SettingsButton::OnClick() {
    if (Game::Instance == nullptr) {
        return;
    }
    if (Game::EnableTestFeatures()) {
        Game::Instance->OnButtonDebug();
        return;
    }
    Game::Instance->OnBackButton();
}
