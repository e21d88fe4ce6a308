#include "buildings/BuildingDatabase.h"
#include "core/Entity.h"
#include "map/Map.h"
#include "map/MapServices.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"

#include <string>
#include <vector>

namespace {

// The live components of type T on the children of a parent, in hierarchy order. Objects destroyed this
// frame are left out although they stay in the hierarchy until the end of the frame.
template <typename T>
std::vector<platform::Ref<T>> ChildrenWith(const platform::Transform* parent) {
    std::vector<platform::Ref<T>> result;
    if (parent == nullptr) {
        return result;
    }
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        platform::GameObject* child = parent->GetChild(i)->GetGameObject();
        if (child->IsDestroying()) {
            continue;
        }
        if (T* component = child->GetComponent<T>()) {
            result.emplace_back(component);
        }
    }
    return result;
}

template <typename T>
void DespawnChildren(const platform::Transform* parent) {
    for (const platform::Ref<T>& entity : ChildrenWith<T>(parent)) {
        if (entity != nullptr) {
            entity->Despawn();
        }
    }
}

Vector2i FootprintAtHeading(const BuildingData& data, int heading) {
    if ((heading / 90) % 2 != 0) {
        return {data.m_tileSizeY, data.m_tileSizeX};
    }
    return {data.m_tileSizeX, data.m_tileSizeY};
}

BuildingData* LookUpBuildingData(EntityType type) {
    if (BuildingDatabase::Instance == nullptr) {
        platform::Log::Error("no BuildingData for entity: " + platform::EnumToString(type));
        return nullptr;
    }
    return BuildingDatabase::Instance->GetBuildingData(type);
}

} // namespace

Map::Snapshot Map::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.Buildings.emplace();
    snapshot.Roads.emplace();
    snapshot.Vehicles.emplace();
    snapshot.Gizmos.emplace();
    for (const platform::Transform* root : {m_WRPBuildingsRoot.Get(), m_otherBuildingsRoot.Get()}) {
        for (const platform::Ref<Building>& building : ChildrenWith<Building>(root)) {
            if (building->HasLandedBefore()) {
                snapshot.Buildings->push_back(building->TakeSnapshot());
            }
        }
    }
    for (const platform::Ref<Road>& road : ChildrenWith<Road>(m_roadsRoot.Get())) {
        snapshot.Roads->push_back(road->TakeSnapshot());
    }
    for (const platform::Ref<Vehicle>& vehicle : ChildrenWith<Vehicle>(m_vehiclesRoot.Get())) {
        if (vehicle->m_driveType == Vehicle::DriveType::Commute) {
            snapshot.Vehicles->push_back(vehicle->TakeSnapshot());
        }
    }
    for (const platform::Ref<Gizmo>& gizmo : ChildrenWith<Gizmo>(m_gizmosRoot.Get())) {
        snapshot.Gizmos->push_back(gizmo->TakeSnapshot());
    }
    return snapshot;
}

void Map::Restore(const Snapshot* data) {
    if (data == nullptr) {
        return;
    }
    if (data->Buildings) {
        RestoreBuildings(*data->Buildings);
    }
    if (data->Roads) {
        RestoreRoads(*data->Roads);
    }
    if (data->Vehicles) {
        for (const Vehicle::Snapshot& record : *data->Vehicles) {
            Vehicle::Spawn(record);
            ValidateNextSpawnId(record.SpawnId);
        }
    }
    AssignVehiclesToBuildings(true);
    if (data->Gizmos) {
        for (const Gizmo::Snapshot& record : *data->Gizmos) {
            Gizmo::Spawn(record);
            ValidateNextSpawnId(record.SpawnId);
        }
    }
    RefreshAllRoads();
    MapServices::UpdateSupplyAndDemand(true);
    const BuildingList commuteBuildings = m_commuteBuildings;
    for (const platform::Ref<Building>& building : commuteBuildings) {
        if (building != nullptr) {
            building->UpdateCommuteTargetStatus();
        }
    }
    platform::Log::Info("Next spawnId = " + std::to_string(m_nextSpawnId));
}

void Map::RestoreBuildings(const std::vector<Building::Snapshot>& records) {
    platform::Log::Info(platform::Format("loading {0} buildings...", records.size()));
    for (const Building::Snapshot& record : records) {
        const EntityType type = Entity::GetEntityType(record.EntityType);
        const BuildingData* data = LookUpBuildingData(type);
        if (data == nullptr) {
            platform::Log::Error(
                platform::Format("not spawning building [{0}-{1}] because type is no longer valid",
                                 record.SpawnId, record.EntityType));
            continue;
        }
        const Vector2i size = FootprintAtHeading(*data, record.Heading);
        if (!IsVacantForBuilding(Entity::IsCardBuilding(type), record.TilePos, size, nullptr, nullptr,
                                 nullptr, false)) {
            platform::Log::Error(
                platform::Format("not spawning building [{0}-{1}] because it no longer fits at location {2}",
                                 record.SpawnId, record.EntityType, record.TilePos));
            continue;
        }
        Building::Spawn(record);
        ValidateNextSpawnId(record.SpawnId);
    }
}

void Map::RestoreRoads(const std::vector<Road::Snapshot>& records) {
    platform::Log::Info(platform::Format("loading {0} roads...", records.size()));
    for (const Road::Snapshot& record : records) {
        if (!IsVacant(record.TilePos)) {
            platform::Log::Error(
                platform::Format("not spawning road [{0}] because it no longer fits at location {1}",
                                 record.SpawnId, record.TilePos));
            continue;
        }
        Road::Spawn(record);
        ValidateNextSpawnId(record.SpawnId);
    }
}

void Map::Reset() {
    DespawnChildren<Gizmo>(m_gizmosRoot.Get());
    DespawnChildren<Vehicle>(m_vehiclesRoot.Get());
    DespawnChildren<Vehicle>(m_highwayVehiclesRoot.Get());
    DespawnChildren<Building>(m_WRPBuildingsRoot.Get());
    DespawnChildren<Building>(m_otherBuildingsRoot.Get());
    DespawnChildren<Building>(m_shopStagingRoot.Get());
    DespawnChildren<Road>(m_roadsRoot.Get());
    InitCollections();
    m_AStar.Reset();
    m_nextSpawnId = 0;
}
