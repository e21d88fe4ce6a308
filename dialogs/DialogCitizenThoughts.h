#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "vehicles/CitizenThoughtsPort.h"
#include "vehicles/Vehicle.h"

// What a commuting citizen thinks of the city.
class DialogCitizenThoughts : public UIMenu, public CitizenThoughtsPort {
public:
    static inline DialogCitizenThoughts* Instance = nullptr;

    void Show(Vehicle* vehicle) override;
    Vehicle* GetVehicle() const { return m_vehicle.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    platform::Ref<Vehicle> m_vehicle;
};
