#pragma once

#include "core/Vector2i.h"
#include "map/TileData.h"
#include "platform/scene/Ref.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleComponent.h"

#include <vector>

class Building;
class Map;
class ParkingBay;

// The behaviour of a reward or automatic delivery truck: it comes in from a random end of the highway,
// parks in its bay of the delivery building and, once dealt with, drives back out to a random end and
// disappears. The spawner sends the bay (SetParkingBay) right after the spawn, and SnapToParkingBay for a
// truck restored as already parked.
class DeliveryComponent : public VehicleComponent, public VehicleDepartureHold {
public:
    static constexpr Vector2i AutoDeliveryBuildingTilePos{60, 86};
    static constexpr Vector2i RewardDeliveryBuildingTilePos{62, 86};

    static void RegisterKind();

    void Init(Vehicle* baseVehicle) override;
    void Tick() override;
    void Message(VehicleMessage msg, const std::any& data) override;
    float GetSpeedScale() override;

    bool IsLeaving() const override { return m_isLeaving; }
    int ParkingBay() const { return m_bay; }
    Building* DeliveryBuilding() const;

private:
    void GeneratePath();
    void GenerateEntryPath(const ::ParkingBay& bay);
    void GenerateExitPath(const ::ParkingBay& bay);
    // The bay the truck uses, or null with the route error for `route` logged.
    const ::ParkingBay* FindBay(const char* route);
    void LeaveCity();
    // Frees the truck's bay or slot in its spawner.
    void Release();
    void Park();
    Vector2i Corner(bool left) const;

    Map* m_map = nullptr;
    Vehicle* m_vehicle = nullptr;
    platform::Ref<Building> m_deliveryBuilding;
    int m_bay = 0;
    bool m_isLeaving = false;
    bool m_initPath = false;
    bool m_snapToParkingBay = false;
    bool m_despawnRequested = false;
};
