#include "dialogs/DialogExpansionZone.h"

#include "buildings/BuildingPlacement.h"
#include "hud/UIController.h"
#include "map/ExpansionTiers.h"
#include "map/ExpansionZones.h"
#include "services/Analytics.h"

void DialogExpansionZone::OnShowUiElement() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("expansion_zone");
    }
    m_building = BuildingPlacement::Instance != nullptr
                     ? BuildingPlacement::Instance->SelectedBuildingForStatus()
                     : nullptr;
    if (Building* zone = m_building.Get()) {
        ExpansionZones::HighLightExpansionZone(*zone);
    }
}

void DialogExpansionZone::OnHideUiElement() {
    if (Building* zone = m_building.Get()) {
        ExpansionZones::ClearExpansionZoneHighLight(*zone);
    }
    m_building = nullptr;
}

// The dialog's own layout comes with the building dialogs; buying already spends and opens the zone.
void DialogExpansionZone::Buy() {
    Building* zone = m_building.Get();
    if (zone != nullptr && ExpansionTiers::Instance != nullptr) {
        ExpansionTiers::Instance->BuyZone(*zone);
    }
    OnButtonClose();
}

void DialogExpansionZone::OnButtonClose() {
    if (UIController::Instance != nullptr && UIController::Instance->IsTopDialog(this)) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}
