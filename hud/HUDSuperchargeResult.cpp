#include "hud/HUDSuperchargeResult.h"

#include "hud/HUDAssistant.h"

void HUDSuperchargeResult::Trigger(Building* building, bool success) {
    StopAllRoutines();
    m_building = building;
    m_success = success;
    ShowUiElement(false);
}

void HUDSuperchargeResult::QueueSuperchargeFeedback(std::string_view message, bool success, float seconds) {
    if (HUDAssistant::Instance == nullptr) {
        return;
    }
    const HUDAssistant::Mode mode = success ? HUDAssistant::Mode::Tip : HUDAssistant::Mode::Danger;
    HUDAssistant::Instance->QueueMessage(message, mode, HUDAssistant::Alignment::Left, nullptr, seconds,
                                         /*useOverlay=*/false, /*newText=*/true);
}

void HUDSuperchargeResult::OnHideUiElement() {
    if (Building* building = m_building.Get()) {
        building->OnCollectCoins();
        building->OnCollectResources();
    }
    m_building = nullptr;
}
