#include "dialogs/DialogExpansionZone.h"

#include "buildings/BuildingPlacement.h"
#include "hud/UIController.h"
#include "services/Analytics.h"

void DialogExpansionZone::OnShowUiElement() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("expansion_zone");
    }
    m_building = BuildingPlacement::Instance != nullptr
                     ? BuildingPlacement::Instance->SelectedBuildingForStatus()
                     : nullptr;
}

void DialogExpansionZone::OnHideUiElement() {
    m_building = nullptr;
}

// Buying comes with the expansion zones' prices; until then the dialog only closes.
void DialogExpansionZone::Buy() {
    OnButtonClose();
}

void DialogExpansionZone::OnButtonClose() {
    if (UIController::Instance != nullptr && UIController::Instance->IsTopDialog(this)) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}
