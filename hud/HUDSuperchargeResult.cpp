#include "hud/HUDSuperchargeResult.h"

void HUDSuperchargeResult::Trigger(Building* building, bool success) {
    StopAllRoutines();
    m_building = building;
    m_success = success;
    ShowUiElement(false);
}

void HUDSuperchargeResult::OnHideUiElement() {
    m_building = nullptr;
}
