#include "dialogs/DialogBuildingStatus.h"

#include "hud/UIController.h"
#include "services/Analytics.h"

void DialogBuildingStatus::Show(Building* building) {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("building_status");
    }
    Open(building, DisplayMode::Information);
}

void DialogBuildingStatus::ShowFirstLand(Building* building) {
    Open(building, DisplayMode::ChooseVariant);
}

void DialogBuildingStatus::Open(Building* building, DisplayMode mode) {
    if (building == nullptr || UIController::Instance == nullptr) {
        return;
    }
    m_building = building;
    m_displayMode = mode;
    UIController::Instance->OpenDialog(MenuName(), false);
}

// Upgrades and supercharges arrive with the building levels; the dialog only closes until then.
void DialogBuildingStatus::ConfirmUpgrade() {
    if (IsBusy()) {
        return;
    }
    OnButtonClose();
}

void DialogBuildingStatus::OnButtonSupercharge() {
    if (IsBusy() || UIController::Instance == nullptr) {
        return;
    }
    UIController::Instance->ReplaceDialog("DialogSupercharge", false);
}

void DialogBuildingStatus::OnButtonClose() {
    if (UIController::Instance != nullptr && UIController::Instance->IsTopDialog(this)) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}
