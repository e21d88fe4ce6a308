/*
 * Connects the economy to the live map by copying out what buildings and commuting citizens demand
 * and passing supply levels back. Each gathering fills the caller's list and a private list of
 * references in step, so an index into one addresses the same object in the other. Those indexes
 * hold only until the next gathering of that kind. Every later call checks the range and resolves
 * the reference again, so an object that has gone is skipped.
 */
#include "buildings/ResourceMapCity.h"

#include "buildings/Building.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingLevel.h"
#include "core/Entity.h"
#include "map/Map.h"
#include "platform/scene/Transform.h"
#include "vehicles/CitizenData.h"
#include "vehicles/CitizenRarityData.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleDatabase.h"

namespace {

// PlayGridRoads returns a reference, so the answer without a map needs a list that outlives the
// call.
const std::vector<platform::Ref<Road>> kNoRoads;

// Each lookup on the way may come back null, and any gap gives null for the whole chain.
const CitizenRarityData* RarityOf(const Vehicle& vehicle) {
    if (VehicleDatabase::Instance == nullptr) {
        return nullptr;
    }
    const VehicleData* data = VehicleDatabase::Instance->GetVehicleData(vehicle.m_entityType);
    const CitizenData* citizen = data != nullptr ? data->GetCitizenData() : nullptr;
    return citizen != nullptr ? citizen->GetCitizenRarityData() : nullptr;
}

} // namespace

bool ResourceMapCity::IsConnectedToPower(const Building& building) {
    return building.IsConnectedToPower();
}

void ResourceMapCity::GatherBuildings(std::vector<BuildingEntry>& out) {
    out.clear();
    // Cleared together with the caller's list, even without a map, so no index from an earlier
    // gathering still finds a building.
    m_buildings.clear();
    if (Map::Instance == nullptr) {
        return;
    }
    for (EntityType type : Entity::CardBuildingTypes) {
        for (const platform::Ref<Building>& ref : Map::Instance->GetBuildings(type)) {
            const Building* building = ref.Get();
            const BuildingData* data = building != nullptr ? building->m_buildingData : nullptr;
            const BuildingLevel* level =
                data != nullptr ? data->GetBuildingLevel(building->m_level) : nullptr;
            // Skipped before either list grows; adding to only one would shift the index of every
            // later building.
            if (level == nullptr) {
                continue;
            }
            out.push_back({data->m_resourceType, level->MaxResourceProductionRate(),
                           level->m_resourceSupply.m_storageCapacity,
                           level->m_resourceSupply.m_productionCapacity, IsConnectedToPower(*building),
                           level->m_resourceDemand.m_powerUsagePerSec,
                           level->m_resourceDemand.m_powerRequirement, building->TileBlockCentre()});
            m_buildings.push_back(ref);
        }
    }
}

bool ResourceMapCity::IsConnectedToPower(size_t building) const {
    const Building* b = building < m_buildings.size() ? m_buildings[building].Get() : nullptr;
    return b != nullptr && IsConnectedToPower(*b);
}

void ResourceMapCity::SetPowerLevel(size_t building, float level) {
    if (Building* b = building < m_buildings.size() ? m_buildings[building].Get() : nullptr) {
        b->SetPowerLevel(level);
    }
}

bool ResourceMapCity::SetPowerLevelIfConnected(size_t building, float level) {
    Building* b = building < m_buildings.size() ? m_buildings[building].Get() : nullptr;
    if (b == nullptr) {
        // A building that is gone answers like an unconnected one, so the power allocation does
        // not charge for it.
        return false;
    }
    const bool connected = IsConnectedToPower(*b);
    const float wanted = connected ? level : 0.0f;
    // Most frames hand every building the level it already has, which SetPowerLevel would leave alone.
    const BuildingData* data = b->m_buildingData;
    // The call is skipped only for a power-consuming building with data whose level already
    // matches. Without data, or for other kinds of building, SetPowerLevel runs each time.
    if (b->PowerLevel() != wanted || data == nullptr || !data->IsPowerConsumingBuilding()) {
        b->SetPowerLevel(wanted);
    }
    return connected;
}

void ResourceMapCity::GatherCitizens(std::vector<CitizenEntry>& out) {
    out.clear();
    m_citizens.clear();
    if (Map::Instance == nullptr) {
        return;
    }
    for (const platform::Ref<Vehicle>& ref : Map::Instance->AllVehicles()) {
        const Vehicle* vehicle = ref.Get();
        if (vehicle == nullptr || vehicle->m_driveType != Vehicle::DriveType::Commute) {
            continue;
        }
        const CitizenRarityData* rarity = RarityOf(*vehicle);
        // A commuter without rarity data is still listed, with zero demand.
        CitizenEntry entry{vehicle->m_spawnId, 0.0f, 0};
        if (rarity != nullptr) {
            entry.FoodUsagePerSec = rarity->m_resourceDemand.m_foodUsagePerSec;
            entry.FoodRequirement = rarity->m_resourceDemand.m_foodRequirement;
        }
        out.push_back(entry);
        m_citizens.push_back(ref);
    }
}

void ResourceMapCity::SetFoodLevel(size_t citizen, float level) {
    if (Vehicle* v = citizen < m_citizens.size() ? m_citizens[citizen].Get() : nullptr) {
        v->SetFoodLevelMain(level);
    }
}

const std::vector<platform::Ref<Road>>& ResourceMapCity::PlayGridRoads() const {
    // The map's own list is returned by reference, not copied, so it reflects later changes to the
    // map.
    return Map::Instance != nullptr ? Map::Instance->RoadsInPlayGrid() : kNoRoads;
}

std::optional<uint64_t> ResourceMapCity::RoadStateStamp() const {
    if (Map::Instance == nullptr) {
        // No stamp means the roads' state cannot be assumed unchanged, so the economy reads them
        // every frame.
        return std::nullopt;
    }
    return Map::Instance->RoadStateStamp();
}
