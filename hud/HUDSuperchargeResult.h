#pragma once

#include "buildings/Building.h"
#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"

// Shows the outcome of a supercharge; collects the building's stores when it hides.
class HUDSuperchargeResult : public UIMenu {
public:
    static inline HUDSuperchargeResult* Instance = nullptr;

    void Trigger(Building* building, bool success);
    Building* GetBuilding() const { return m_building.Get(); }
    bool LastSuccess() const { return m_success; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnHideUiElement() override;

private:
    platform::Ref<Building> m_building;
    bool m_success = false;
};
