#include "buildings/Building.h"

void Building::OnSuperchargeTriggered() {}

void Building::OnSuperchargeComplete(bool success) {
    (void)success;
}

std::string Building::GetInfo1Title() const {
    return {};
}

std::string Building::GetUpgradeInfo1Value() const {
    return {};
}

void Building::StepSupercharge() {}

void Building::NotifyFunctionsInit() {}

void Building::NotifyFunctionsLanded(bool landed) {
    (void)landed;
}

void Building::NotifyFunctionsSelected(bool selected) {
    (void)selected;
}

void Building::NotifyFunctionsUpgrade(int level) {
    (void)level;
}
