#pragma once

#include "buildings/Building.h"
#include "buildings/BuildingStatusPort.h"
#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

// A building's status: level, production, upgrade and supercharge; in its variant-choosing mode after a
// first landing. A scene singleton.
class DialogBuildingStatus
    : public platform::SceneSingleton<DialogBuildingStatus, UIMenu, BuildingStatusPort> {
public:
    enum class DisplayMode { Information, ChooseVariant };

    void Show(Building* building) override;
    void ShowFirstLand(Building* building);
    // Spends the next level's cards and coins and upgrades, unless busy.
    void ConfirmUpgrade();
    void OnButtonSupercharge();
    void OnButtonClose();

    Building* GetBuilding() const { return m_building.Get(); }
    DisplayMode GetDisplayMode() const { return m_displayMode; }

private:
    void Open(Building* building, DisplayMode mode);

    platform::Ref<Building> m_building;
    DisplayMode m_displayMode = DisplayMode::Information;
};
