#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneSingleton.h"
#include "progression/HudPort.h"

// The HUD modes: which overlays of the HUD show. Mode 0 hides the whole HUD, -1 hides it and shows the
// loading indicator, 99 shows all of it. A scene singleton.
class HUDManager : public platform::SceneSingleton<HUDManager, platform::Component, HudPort> {
public:
    static constexpr int kModeHidden = 0;
    static constexpr int kModeLoading = -1;

    int HUDMode() const { return m_hudMode; }
    // Logs "HUDMode=<mode>" (with " (instant)").
    void SetHUDMode(int mode, bool instant) override;
    void HideAll();
    void ShowDefaultHud();
    bool IsHidden() const { return m_hidden; }
    // All HUD elements show: mode 99 and not hidden.
    bool HudShowingAll() const { return m_hudMode == kModeAll && !m_hidden; }
    bool IsLoadingIndicatorShown() const { return m_hudMode == kModeLoading; }
    void SetCoins(int amount, bool instant) override;
    void SetGems(int amount, bool instant) override;
    void EnableGoalButton(bool enabled) override;
    int ShownCoins() const { return m_coins; }
    int ShownGems() const { return m_gems; }
    bool IsGoalButtonEnabled() const { return m_goalButtonEnabled; }

private:
    int m_hudMode = 0;
    bool m_hidden = false;
    int m_coins = 0;
    int m_gems = 0;
    bool m_goalButtonEnabled = false;
};
