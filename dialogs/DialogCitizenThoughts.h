#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "vehicles/CitizenThoughtsPort.h"
#include "vehicles/Vehicle.h"

// What a commuting citizen thinks of the city.
class DialogCitizenThoughts
    : public platform::SceneSingleton<DialogCitizenThoughts, UIMenu, CitizenThoughtsPort> {
public:
    void Show(Vehicle* vehicle) override;
    Vehicle* GetVehicle() const { return m_vehicle.Get(); }

private:
    platform::Ref<Vehicle> m_vehicle;
};
