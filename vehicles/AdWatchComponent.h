#pragma once

#include "vehicles/CommuteRoutes.h"
#include "vehicles/VehicleComponent.h"

class Map;

// An advert-watch delivery truck: wanders the city roads from one random road to the next until collected.
class AdWatchComponent : public VehicleComponent {
public:
    static VehicleComponent* AddTo(platform::GameObject& vehicleObject);

    void Init(Vehicle* baseVehicle) override;
    void Tick() override;
    void Message(VehicleMessage msg, const std::any& data) override;
    float GetSpeedScale() override;

    void GeneratePath();
    // Off the city roads.
    bool VehicleRequiresRespawn() const;

private:
    bool CurrentToRandom();

    Map* m_map = nullptr;
    Vehicle* m_vehicle = nullptr;
    CommuteRoutes::GiveWay m_giveWay;
};
