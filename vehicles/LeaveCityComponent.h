#pragma once

#include "vehicles/CommuteRoutes.h"
#include "vehicles/VehicleComponent.h"

class Map;

// The car of a citizen who leaves the city: from wherever it stands to a random end of the highway, where
// it is despawned one tile beyond the grid.
class LeaveCityComponent : public VehicleComponent {
public:
    static VehicleComponent* AddTo(platform::GameObject& vehicleObject);

    void Init(Vehicle* baseVehicle) override;
    void Tick() override;
    void Message(VehicleMessage msg, const std::any& data) override;
    float GetSpeedScale() override;

    void GeneratePath();

private:
    void ReleaseBays();

    Map* m_map = nullptr;
    Vehicle* m_vehicle = nullptr;
    // Not in the plain collision factor of other leaving traffic: without it two leaving cars nose to nose
    // would wait for each other for ever.
    CommuteRoutes::GiveWay m_giveWay;
};
