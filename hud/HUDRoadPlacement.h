#pragma once

#include "hud/UIMenu.h"

class Road;

// The road tool's HUD: build and demolish toggles, and confirm and cancel at the road section. A scene
// singleton.
class HUDRoadPlacement : public UIMenu {
public:
    static inline HUDRoadPlacement* Instance = nullptr;

    void Open();
    void Close();
    void SetRoadSelection(Road* road);
    void ClearRoadSelection();
    // The footer's close button.
    void FooterClose();

    bool IsBuildMode() const { return m_buildMode; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool m_buildMode = true;
};
