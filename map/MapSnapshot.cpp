#include "buildings/Building.h"
#include "buildings/BuildingDatabase.h"
#include "core/Entity.h"
#include "map/Gizmo.h"
#include "map/Map.h"
#include "map/MapServices.h"
#include "map/Road.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/text/EnumNames.h"
#include "platform/text/Format.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/Vehicle.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// How a saved entity is named in the log; built only for a line that is written, not for every record of a
// load of thousands.
struct EntityLabel {
    std::string_view Kind;
    int64_t SpawnId = 0;
    std::optional<std::string_view> Type;

    std::string Text() const {
        return Type ? platform::Format("{0} [{1}-{2}]", Kind, SpawnId, *Type)
                    : platform::Format("{0} [{1}]", Kind, SpawnId);
    }
};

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

// The same children without weak handles, for a visit that changes nothing.
template <typename T, typename Visit>
void ForEachChildWith(const platform::Transform* parent, Visit visit) {
    if (parent == nullptr) {
        return;
    }
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        const platform::GameObject* child = parent->GetChild(i)->GetGameObject();
        if (child->IsDestroying()) {
            continue;
        }
        if (const T* component = child->GetComponent<T>()) {
            visit(*component);
        }
    }
}

template <typename T>
void DespawnChildren(const platform::Transform* parent) {
    for (const platform::Ref<T>& entity : ChildrenWith<T>(parent)) {
        if (entity != nullptr) {
            entity->Despawn();
        }
    }
}

// The same from the last child to the first, for the thousands of roads and props: each leaves the end of
// its parent's child list and of the map's lists instead of shifting all the others.
template <typename T>
void DespawnChildrenLastFirst(const platform::Transform* parent) {
    const std::vector<platform::Ref<T>> children = ChildrenWith<T>(parent);
    for (auto entity = children.rbegin(); entity != children.rend(); ++entity) {
        if (*entity != nullptr) {
            (*entity)->Despawn();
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

// The nearest quarter turn in [0, 360) for a heading that is not one; quarter turns stay as saved.
int NormalisedHeading(int heading) {
    if (heading % 90 == 0) {
        return heading;
    }
    const long quarterTurns = std::lround(static_cast<double>(heading) / 90.0) % 4;
    return static_cast<int>((quarterTurns + 4) % 4) * 90;
}

template <typename Record>
Record WithQuarterTurnHeading(const Record& record, const EntityLabel& label) {
    Record copy = record;
    copy.Heading = NormalisedHeading(record.Heading);
    if (copy.Heading != record.Heading) {
        platform::Log::Warning(platform::Format("heading {0} of {1} is not a quarter turn; using {2}",
                                                record.Heading, label.Text(), copy.Heading));
    }
    return copy;
}

} // namespace

std::unordered_set<int64_t> Map::SpawnIdsInUse() const {
    std::unordered_set<int64_t> used;
    for (const auto& entry : m_buildingsBySpawnId) {
        used.insert(entry.first);
    }
    for (const platform::Ref<Road>& road : m_allRoads) {
        if (road != nullptr) {
            used.insert(road->m_spawnId);
        }
    }
    for (const auto& entry : m_vehiclesBySpawnId) {
        used.insert(entry.first);
    }
    for (const auto& entry : m_gizmosBySpawnId) {
        used.insert(entry.first);
    }
    return used;
}

// Saved identifiers come from a file that may have been edited: out-of-range ones would run the counter out,
// repeated ones would make two entities answer to one identifier.
bool Map::AcceptSpawnId(int64_t spawnId, const EntityLabel& label, std::unordered_set<int64_t>& used) {
    if (spawnId < 0 || spawnId > kMaxSpawnId) {
        platform::Log::Error(platform::Format("not spawning {0} because spawn identifier {1} is out of range",
                                              label.Text(), spawnId));
        return false;
    }
    if (!used.insert(spawnId).second) {
        platform::Log::Error(platform::Format(
            "not spawning {0} because spawn identifier {1} is already in use", label.Text(), spawnId));
        return false;
    }
    return true;
}

Map::Snapshot Map::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.Buildings.emplace();
    snapshot.Roads.emplace();
    snapshot.Vehicles.emplace();
    snapshot.Gizmos.emplace();
    for (const platform::Transform* root : {m_WRPBuildingsRoot.Get(), m_otherBuildingsRoot.Get()}) {
        ForEachChildWith<Building>(root, [&](const Building& building) {
            if (building.HasLandedBefore()) {
                snapshot.Buildings->push_back(building.TakeSnapshot());
            }
        });
    }
    if (const platform::Transform* roads = m_roadsRoot.Get()) {
        snapshot.Roads->reserve(roads->ChildCount());
    }
    ForEachChildWith<Road>(m_roadsRoot.Get(),
                           [&](const Road& road) { snapshot.Roads->push_back(road.TakeSnapshot()); });
    ForEachChildWith<Vehicle>(m_vehiclesRoot.Get(), [&](const Vehicle& vehicle) {
        if (vehicle.m_driveType == Vehicle::DriveType::Commute) {
            snapshot.Vehicles->push_back(vehicle.TakeSnapshot());
        }
    });
    if (const platform::Transform* gizmos = m_gizmosRoot.Get()) {
        snapshot.Gizmos->reserve(gizmos->ChildCount());
    }
    ForEachChildWith<Gizmo>(m_gizmosRoot.Get(),
                            [&](const Gizmo& gizmo) { snapshot.Gizmos->push_back(gizmo.TakeSnapshot()); });
    return snapshot;
}

void Map::Restore(const Snapshot* data) {
    if (data == nullptr) {
        return;
    }
    std::unordered_set<int64_t> used = SpawnIdsInUse();
    if (data->Buildings) {
        RestoreBuildings(*data->Buildings, used);
    }
    if (data->Roads) {
        RestoreRoads(*data->Roads, used);
    }
    if (data->Vehicles) {
        RestoreVehicles(*data->Vehicles, used);
    }
    AssignVehiclesToBuildings(true);
    if (data->Gizmos) {
        RestoreGizmos(*data->Gizmos, used);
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

void Map::RestoreBuildings(const std::vector<Building::Snapshot>& records,
                           std::unordered_set<int64_t>& used) {
    platform::Log::Info(platform::Format("loading {0} buildings...", records.size()));
    for (const Building::Snapshot& saved : records) {
        const EntityType type = Entity::GetEntityType(saved.EntityType);
        const BuildingData* data = LookUpBuildingData(type);
        if (data == nullptr) {
            platform::Log::Error(
                platform::Format("not spawning building [{0}-{1}] because type is no longer valid",
                                 saved.SpawnId, saved.EntityType));
            continue;
        }
        const EntityLabel label{"building", saved.SpawnId, saved.EntityType};
        Building::Snapshot record = WithQuarterTurnHeading(saved, label);
        // The name as the game writes it, so that the spawn reads it without a second warning.
        record.EntityType = platform::EnumToString(type);
        const Vector2i size = FootprintAtHeading(*data, record.Heading);
        if (!IsInFullGrid(record.TilePos) ||
            !IsVacantForBuilding(Entity::IsCardBuilding(type) ? FootprintBounds::PlayGrid
                                                              : FootprintBounds::FullGrid,
                                 record.TilePos, size, nullptr, nullptr, nullptr, FootprintOverlay::Leave)) {
            platform::Log::Error(
                platform::Format("not spawning building [{0}-{1}] because it no longer fits at location {2}",
                                 record.SpawnId, record.EntityType, record.TilePos));
            continue;
        }
        if (!AcceptSpawnId(record.SpawnId, label, used)) {
            continue;
        }
        Building::Spawn(record);
        ValidateNextSpawnId(record.SpawnId);
    }
}

void Map::RestoreRoads(const std::vector<Road::Snapshot>& records, std::unordered_set<int64_t>& used) {
    platform::Log::Info(platform::Format("loading {0} roads...", records.size()));
    for (const Road::Snapshot& record : records) {
        // Outside the game grid no path reaches a road, so it could never be driven or connected.
        if (!IsInGameGrid(record.TilePos) || !IsVacant(record.TilePos)) {
            platform::Log::Error(
                platform::Format("not spawning road [{0}] because it no longer fits at location {1}",
                                 record.SpawnId, record.TilePos));
            continue;
        }
        if (!AcceptSpawnId(record.SpawnId, EntityLabel{"road", record.SpawnId, std::nullopt}, used)) {
            continue;
        }
        Road::Spawn(record);
        ValidateNextSpawnId(record.SpawnId);
    }
}

namespace {

// Empty for a record of a citizen, else why it is none. A type that no longer exists is left to the spawn,
// which reports it and still raises the counter.
std::string WhyNoCitizen(const Vehicle::Snapshot& record) {
    // Quietly: the spawn reports a damaged name.
    const std::optional<EntityType> type = platform::EnumParse<EntityType>(record.EntityType);
    if (type && !Entity::IsCar(*type)) {
        return "it is no citizen car";
    }
    if (Vehicle::GetDriveType(record.DriveType) != Vehicle::DriveType::Commute) {
        return "drive type " + record.DriveType + " is no commute";
    }
    return {};
}

} // namespace

// Only citizens are saved, and no more than the homes and the gate queue could ever have let in: a file
// with thousands more would cost every frame from then on.
void Map::RestoreVehicles(const std::vector<Vehicle::Snapshot>& records, std::unordered_set<int64_t>& used) {
    // Citizens come in through the gate; a map without one (tools, tests) restores what it is given.
    const SpawnerCitizenVehicles* gate = SpawnerCitizenVehicles::Instance;
    const int room = gate != nullptr ? GetTotalDriveways(WRPType::Rest) + gate->m_maxQueuedCars
                                     : std::numeric_limits<int>::max();
    int restored = 0;
    int extra = 0;
    for (const Vehicle::Snapshot& record : records) {
        const EntityLabel label{"vehicle", record.SpawnId, record.EntityType};
        if (const std::string why = WhyNoCitizen(record); !why.empty()) {
            platform::Log::Error("not spawning " + label.Text() + " because " + why);
            continue;
        }
        if (restored >= room) {
            ++extra;
            continue;
        }
        if (!AcceptSpawnId(record.SpawnId, label, used)) {
            continue;
        }
        if (Vehicle::Spawn(record) != nullptr) {
            ++restored;
        }
        ValidateNextSpawnId(record.SpawnId);
    }
    if (extra > 0) {
        platform::Log::Error(platform::Format(
            "not spawning {0} more saved citizens: the city's homes and gate queue hold {1}", extra, room));
    }
}

void Map::RestoreGizmos(const std::vector<Gizmo::Snapshot>& records, std::unordered_set<int64_t>& used) {
    for (const Gizmo::Snapshot& saved : records) {
        if (!Entity::IsGizmo(Entity::GetEntityType(saved.EntityType))) {
            platform::Log::Error(
                platform::Format("not spawning road prop [{0}-{1}] because type is no longer valid",
                                 saved.SpawnId, saved.EntityType));
            continue;
        }
        const EntityLabel label{"road prop", saved.SpawnId, saved.EntityType};
        if (!AcceptSpawnId(saved.SpawnId, label, used)) {
            continue;
        }
        Gizmo::Spawn(WithQuarterTurnHeading(saved, label));
        ValidateNextSpawnId(saved.SpawnId);
    }
}

void Map::CompleteLiftDrops() {
    // A finish step can lay or remove roads and buildings: walk a copy.
    const BuildingList buildings = m_allBuildings;
    for (const platform::Ref<Building>& ref : buildings) {
        if (Building* building = ref.Get()) {
            building->CompleteLiftDrop();
        }
    }
}

void Map::FinishSupercharges() {
    // A finish step can change the map's lists: walk a copy.
    const BuildingList buildings = m_allBuildings;
    for (const platform::Ref<Building>& ref : buildings) {
        if (Building* building = ref.Get()) {
            building->Supercharge().Finish();
        }
    }
}

void Map::Reset() {
    m_unloading = true;
    DespawnChildrenLastFirst<Gizmo>(m_gizmosRoot.Get());
    DespawnChildren<Vehicle>(m_vehiclesRoot.Get());
    DespawnChildren<Vehicle>(m_highwayVehiclesRoot.Get());
    DespawnChildren<Building>(m_WRPBuildingsRoot.Get());
    DespawnChildren<Building>(m_otherBuildingsRoot.Get());
    DespawnChildren<Building>(m_shopStagingRoot.Get());
    DespawnChildrenLastFirst<Road>(m_roadsRoot.Get());
    m_unloading = false;
    InitCollections();
    m_AStar.Reset();
    m_nextSpawnId = 0;
}
