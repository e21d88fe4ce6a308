#include "hud/HUDManager.h"

#include "platform/scene/Log.h"

#include <algorithm>

void HUDManager::SetHUDMode(int mode, bool instant) {
    platform::Log::Info("HUDMode=" + std::to_string(mode) + (instant ? " (instant)" : ""));
    m_hudMode = mode;
}

void HUDManager::HideAll() {
    m_hidden = true;
}

void HUDManager::ShowDefaultHud() {
    m_hidden = false;
    SetHUDMode(m_hudMode, false);
}

void HUDManager::SetCoins(int amount, bool instant) {
    (void)instant;
    m_coins = std::clamp(amount, 0, 999999);
}

void HUDManager::SetGems(int amount, bool instant) {
    (void)instant;
    m_gems = std::clamp(amount, 0, 999999);
}

void HUDManager::EnableGoalButton(bool enabled) {
    m_goalButtonEnabled = enabled;
}
