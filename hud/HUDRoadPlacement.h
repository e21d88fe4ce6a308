#pragma once

#include "hud/UIMenu.h"
#include "map/RoadHudPort.h"
#include "platform/scene/SceneSingleton.h"

class Road;

// The road tool's HUD: build and demolish toggles, and confirm and cancel at the road section. The panel
// itself comes with the HUD; these are the hooks the road tool and the toggles call. A scene singleton.
class HUDRoadPlacement : public platform::SceneSingleton<HUDRoadPlacement, UIMenu, RoadHudPort> {
public:
    // Build on, demolish off; opens the placement HUD, which puts the map into its road-construction state.
    void Open() override;
    void Close() override;
    // Confirm and cancel at the road, running the tool's ConfirmSection and CancelSection.
    void SetRoadSelection(Road* road) override;
    void ClearRoadSelection() override;
    // The footer's close button: closes the tool.
    void FooterClose();
    // The toggles switched on.
    void OnToggleBuild();
    void OnToggleDemolish();

    bool IsBuildMode() const { return m_buildMode; }

private:
    bool m_buildMode = true;
};
