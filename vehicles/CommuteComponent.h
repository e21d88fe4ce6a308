#pragma once

#include "core/WRPType.h"
#include "map/TileData.h"
#include "vehicles/CommuteRoutes.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleComponent.h"

#include <span>
#include <string>
#include <vector>

class Building;
class Map;

// A citizen's car once the citizen lives in the city: holds one building (and a bay in its car parks) per
// commute role, builds the route from wherever the car stands to the bay of the building of the current
// target, parks it there on arrival and sends a car that lost its road back from a random road.
class CommuteComponent : public VehicleComponent, public CommuteTargetSource {
public:
    static VehicleComponent* AddTo(platform::GameObject& vehicleObject);

    void Init(Vehicle* baseVehicle) override;
    void Tick() override;
    void Message(VehicleMessage msg, const std::any& data) override;
    float GetSpeedScale() override;

    WRPType VehicleCommuteTarget() const override { return m_vehicleCommuteTarget; }
    Vehicle::CommuteStatus CommuteStatus() const { return m_vehicleCommuteStatus; }
    // The level the citizen's happiness drifts toward this frame.
    float HappinessTarget() const;
    // Off the city roads and not standing on its own bay's driveway.
    bool VehicleRequiresRespawn() const;
    void GeneratePath(WRPType commuteTarget);
    void AssignCommuteBuildings();
    void ReassignCommuteBuildings();
    void ReleaseCommuteBuildings();
    void DrawLinesToAssignedBuildings() const;
    static std::string TilesDebugString(std::span<const TileData> tileList);

private:
    enum class Variant {
        RandomToBuilding,
        RandomToRandom,
        BuildingToBuilding,
        BuildingToRandom,
        CurrentToBuilding,
        CurrentToRandom
    };

    void CheckCommuteBuildings();
    Building* ValidateCommuteBuilding(int64_t spawnId);
    Building* ClassifyEndBuilding(Building* building);
    Building* UsableStartBuilding() const;
    bool GeneratePathVariant(Variant variant, Building* start, Building* end);
    bool RandomToBuilding(Building& end);
    bool RandomToRandom();
    bool BuildingToBuilding(Building& start, Building& end);
    bool BuildingToRandom(Building& start);
    bool CurrentToBuilding(Building& end);
    bool CurrentToRandom();
    bool CreateRoute(const std::vector<TileData>& records, const char* variantName);
    void Arrive();

    Map* m_map = nullptr;
    Vehicle* m_vehicle = nullptr;
    WRPType m_vehicleCommuteTarget = WRPType::None;
    Vehicle::CommuteStatus m_vehicleCommuteStatus = Vehicle::CommuteStatus::Ok;
    // Why the last end building was dropped; Ok when it was kept.
    Vehicle::CommuteStatus m_endBuildingStatus = Vehicle::CommuteStatus::Ok;
    CommuteRoutes::GiveWay m_giveWay;
};
