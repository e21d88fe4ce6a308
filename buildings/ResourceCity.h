#pragma once

#include "buildings/ResourceType.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class Road;

// What the economy reads of the city and hands back to it. Entries are addressed by their index in the
// last gathering, so the economy never holds a building or citizen itself; an index whose object is gone
// answers false and takes nothing.
class ResourceCity {
public:
    struct BuildingEntry {
        ResourceType Produces = ResourceType::None;
        float MaxProductionRate = 0.0f;
        int StorageCapacity = 0;
        int ProductionCapacity = 0;
        bool ConnectedToPower = false;
        float PowerUsagePerSec = 0.0f;
        int PowerRequirement = 0;
        platform::Vector3 Centre;
    };

    struct CitizenEntry {
        int64_t SpawnId = 0;
        float FoodUsagePerSec = 0.0f;
        int FoodRequirement = 0;
    };

    // Card buildings in card-type table order, each type in the map's order; replaces the list.
    virtual void GatherBuildings(std::vector<BuildingEntry>& out) = 0;
    virtual bool IsConnectedToPower(size_t building) const = 0;
    virtual void SetPowerLevel(size_t building, float level) = 0;
    // The level for a building connected to power, 0 for one that is not; whether it is. One call a building
    // in the economy's frame step.
    virtual bool SetPowerLevelIfConnected(size_t building, float level) {
        const bool connected = IsConnectedToPower(building);
        SetPowerLevel(building, connected ? level : 0.0f);
        return connected;
    }
    // Commuting citizens in registration order; replaces the list.
    virtual void GatherCitizens(std::vector<CitizenEntry>& out) = 0;
    virtual void SetFoodLevel(size_t citizen, float level) = 0;
    virtual const std::vector<platform::Ref<Road>>& PlayGridRoads() const = 0;
    // A number that stays the same only while the play-grid list and each listed road's damage, construction
    // and life do; none when the city does not track its roads, which the economy then reads every frame.
    virtual std::optional<uint64_t> RoadStateStamp() const { return std::nullopt; }

protected:
    ~ResourceCity() = default;
};
