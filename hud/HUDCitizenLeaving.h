#pragma once

#include "hud/UIMenu.h"
#include "map/CitizenLeavingPort.h"
#include "platform/scene/Ref.h"

class Vehicle;

// The panel that shows a citizen leaving the city.
class HUDCitizenLeaving : public UIMenu, public CitizenLeavingPort {
public:
    static inline HUDCitizenLeaving* Instance = nullptr;

    void SetVehicle(Vehicle* vehicle);
    Vehicle* GetVehicle() const override;
    // The panel has a vehicle and the camera tracks it.
    bool IsTrackingVehicle() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    platform::Ref<Vehicle> m_vehicle;
};
