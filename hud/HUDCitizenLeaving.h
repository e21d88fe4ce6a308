#pragma once

#include "hud/UIMenu.h"
#include "map/CitizenLeavingPort.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

class Vehicle;

// The panel that shows a citizen leaving the city.
class HUDCitizenLeaving : public platform::SceneSingleton<HUDCitizenLeaving, UIMenu, CitizenLeavingPort> {
public:
    void SetVehicle(Vehicle* vehicle);
    Vehicle* GetVehicle() const override;
    // The panel has a vehicle and the camera tracks it.
    bool IsTrackingVehicle() const;

private:
    platform::Ref<Vehicle> m_vehicle;
};
