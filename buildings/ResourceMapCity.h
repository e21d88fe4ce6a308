/*
 * Declares a ResourceCity that gives the economy plain entries for buildings and citizens and
 * takes power and food levels back by index, while it keeps its own lists of Building and Vehicle
 * handles.
 */
#pragma once

#include "buildings/ResourceCity.h"

class Building;
class Vehicle;

// The economy's view of the scene's map.
class ResourceMapCity final : public ResourceCity {
public:
    void GatherBuildings(std::vector<BuildingEntry>& out) override;
    bool IsConnectedToPower(size_t building) const override;
    void SetPowerLevel(size_t building, float level) override;
    bool SetPowerLevelIfConnected(size_t building, float level) override;
    void GatherCitizens(std::vector<CitizenEntry>& out) override;
    void SetFoodLevel(size_t citizen, float level) override;
    const std::vector<platform::Ref<Road>>& PlayGridRoads() const override;
    std::optional<uint64_t> RoadStateStamp() const override;

    // Takes the building itself, so a caller needs neither an index nor an instance.
    static bool IsConnectedToPower(const Building& building);

private:
    std::vector<platform::Ref<Building>> m_buildings;
    std::vector<platform::Ref<Vehicle>> m_citizens;
};
