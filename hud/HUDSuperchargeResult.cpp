#include "hud/HUDSuperchargeResult.h"

#include "platform/scene/SingletonGuard.h"

void HUDSuperchargeResult::Awake() {
    platform::SingletonGuard::Claim(Instance, this, "HUDSuperchargeResult");
}

void HUDSuperchargeResult::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

void HUDSuperchargeResult::Trigger(Building* building, bool success) {
    StopAllRoutines();
    m_building = building;
    m_success = success;
    ShowUiElement(false);
}

void HUDSuperchargeResult::OnHideUiElement() {
    m_building = nullptr;
}
