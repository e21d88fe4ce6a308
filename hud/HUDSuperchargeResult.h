#pragma once

#include "buildings/Building.h"
#include "buildings/SuperchargeResultPort.h"
#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <string_view>

// Shows the outcome of a supercharge; collects the building's stores when it hides.
class HUDSuperchargeResult
    : public platform::SceneSingleton<HUDSuperchargeResult, UIMenu, SuperchargeResultPort> {
public:
    void Trigger(Building* building, bool success);
    Building* GetBuilding() const { return m_building.Get(); }
    bool LastSuccess() const { return m_success; }

    void ShowSuperchargeResult(Building* building, bool success) override { Trigger(building, success); }
    void QueueSuperchargeFeedback(std::string_view message, bool success, float seconds) override;

protected:
    void OnHideUiElement() override;

private:
    platform::Ref<Building> m_building;
    bool m_success = false;
};
