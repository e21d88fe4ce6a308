// The city's figures for analytics: the map's own and those of the spawners that feed it.
#include "buildings/Building.h"
#include "map/Map.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/SpawnerRewardDeliveries.h"
#include "vehicles/Vehicle.h"

int Map::CityPopulation() const {
    return GetCityPopulation();
}

// A result of zero can mean that no spawner exists as well as that its count is zero.
int Map::AutoDeliveriesArrived() const {
    return SpawnerAutoDeliveries::Instance != nullptr ? SpawnerAutoDeliveries::Instance->ArrivedCount() : 0;
}

int Map::CitizensQueued() const {
    return SpawnerCitizenVehicles::Instance != nullptr ? SpawnerCitizenVehicles::Instance->NumQueuedCars()
                                                       : 0;
}

// The checks run in order of priority and the first match wins: a spawned slot gives "unopened"
// even while a delivery is en route, and slots that hold a type matter after both of those fail. A
// missing spawner and a spawner with empty slots both give "none".
std::string Map::RewardDeliveryState() const {
    const SpawnerRewardDeliveries* spawner = SpawnerRewardDeliveries::Instance;
    if (spawner == nullptr) {
        return "none";
    }
    if (spawner->GetSpawnedSlot() >= 0) {
        return "unopened";
    }
    if (spawner->IsDeliveryEnRoute()) {
        return "enroute";
    }
    for (int slot = 0; slot < SpawnerRewardDeliveries::kNumSlots; ++slot) {
        if (spawner->GetSlotType(slot) != EntityType::None) {
            return "unrequested";
        }
    }
    return "none";
}

// A commuting vehicle adds at most one, however many of its three ids are negative: ids of 4, -1
// and -1 raise the count by one, not two.
int Map::CitizensNeedingBuildings() const {
    int count = 0;
    for (const auto& vehicle : AllVehicles()) {
        if (vehicle && vehicle->m_driveType == Vehicle::DriveType::Commute &&
            (vehicle->m_buildSpawnIdWork < 0 || vehicle->m_buildSpawnIdRest < 0 ||
             vehicle->m_buildSpawnIdPlay < 0)) {
            ++count;
        }
    }
    return count;
}

// Reads the stored flag and runs no path search, so the figure is as current as that flag.
int Map::DisconnectedCommuteBuildings() const {
    int count = 0;
    for (const auto& building : CommuteBuildings()) {
        if (building && !building->IsConnectedToCity) {
            ++count;
        }
    }
    return count;
}
