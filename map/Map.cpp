/*
 * Turns between world positions and tiles and records which building, road, vehicle and gizmo
 * exists and where it stands. Awake claims the singleton, derives the grid geometry, sizes the
 * collections and initialises the A* grid, and the rest depends on that order. Entities then enter
 * through two separate routes: the Register and Deregister methods keep the lists by type, role
 * and spawn identifier, while the UpdateTiles overloads keep the per-tile arrays and mirror
 * buildings and roads into the A* cells. Queries only read those collections, and LateUpdate
 * applies models and runs a requested road refresh.
 */
#include "map/Map.h"

#include "buildings/Building.h"
#include "core/Entity.h"
#include "map/Gizmo.h"
#include "map/Road.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <unordered_set>

using platform::Vector3;

namespace {

// The list queries return references, so a type without a list needs an empty list that outlives
// the call; these three serve every such answer.
const BuildingList kNoBuildings;
const VehicleList kNoVehicles;
const GizmoList kNoGizmos;

// Truncation toward zero that saturates instead of overflowing on far-away or non-finite positions.
int TruncateToInt(float value) {
    // Written as a negated comparison so that NaN, which fails every comparison, takes this branch
    // too and becomes 0.
    if (!(value > static_cast<float>(std::numeric_limits<int>::min()))) {
        return std::isnan(value) ? 0 : std::numeric_limits<int>::min();
    }
    // The largest int is not exact as a float and rounds up to 2147483648, one past the range.
    // Testing with >= therefore keeps that value from reaching the cast, where it would be
    // undefined.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

// Nearest integer, a half going to the even neighbour.
int RoundHalfEvenToInt(float value) {
    // nearbyint follows the current rounding mode; under the default one 64.5 gives 64 and 65.5
    // gives 66.
    return TruncateToInt(std::nearbyint(value));
}

// Searched from the end, where an unload's last-first despawns find each item at once.
template <typename T>
bool EraseRef(std::vector<platform::Ref<T>>& list, const T* item) {
    auto found = std::find(list.rbegin(), list.rend(), item);
    if (found == list.rend()) {
        return false;
    }
    // A reverse iterator's base is the element after the one it refers to, so it is advanced once
    // before base() to land on the found item. Only the last matching entry goes; the order of the
    // others stays.
    list.erase(std::next(found).base());
    return true;
}

// Registration overwrites the entry of an identifier already in the table. Comparing the stored
// item keeps an entity that lost its entry that way from removing the newer holder's.
template <typename T>
bool EraseSpawnId(std::unordered_map<int64_t, platform::Ref<T>>& table, int64_t spawnId, const T* item) {
    auto found = table.find(spawnId);
    if (found == table.end() || found->second.Get() != item) {
        return false;
    }
    table.erase(found);
    return true;
}

// Null for an unknown identifier; find is used because operator[] would add an empty entry on each
// miss.
template <typename T>
T* FindSpawnId(const std::unordered_map<int64_t, platform::Ref<T>>& table, int64_t spawnId) {
    auto found = table.find(spawnId);
    return found == table.end() ? nullptr : found->second.Get();
}

// The entity component on a fresh instance of the template, or on a plain object when there is none.
template <typename T>
T* InstantiateEntity(const std::string& templateName, platform::Transform* parent, const char* fallbackName) {
    platform::GameObject* object = nullptr;
    if (!templateName.empty()) {
        object = platform::Instantiate(templateName, parent);
    }
    // Reached without a template name, or when the named template gave no object. The component is
    // added below only if the object does not carry one already, so a template's own configured
    // component is kept.
    if (object == nullptr) {
        object = platform::GameObject::Create(fallbackName, parent);
    }
    T* component = object->GetComponent<T>();
    return component != nullptr ? component : object->AddComponent<T>();
}

// A building without data has no role and stays out of the commute lists. Registration and
// deregistration both ask here, so the data must be the same at both moments, or the removal looks
// in the wrong list and logs an error.
WRPType CommuteRoleOf(const Building& building) {
    return building.m_buildingData != nullptr ? building.m_buildingData->m_WRPType : WRPType::None;
}

// [pos, pos + size) lies within [low, low + extent). Worked out in 64 bits: tiles come from save files and
// touches, and a coordinate near the int limits must fail the test, not overflow it.
bool IsSpanWithin(int pos, int size, int low, int extent) {
    const int64_t start = pos;
    // The end is exclusive: with low 30 and extent 70, a span of size 2 fits at 98 (100 <= 100)
    // but not at 99 (101 > 100).
    return start >= low && start + size <= int64_t{low} + extent;
}

} // namespace

// A map that fails to claim the singleton stops before touching the ports or building any state.
// For the one that succeeds, geometry comes before everything that places or measures by tile, and
// the A* grid must be initialised before the gate's tile is looked up in it.
void Map::Awake() {
    if (!platform::SingletonGuard::Claim(Instance, this, "Map")) {
        return;
    }
    PlayGridPort::Instance = this;
    TileGridPort::Instance = this;
    CityReportPort::Instance = this;
    ComputeGridGeometry();
    CreateMissingRoots();
    SetUpGroundPlanes();
    InitCollections();
    m_AStar.Init(m_gameGridSize.x, m_gameGridSize.y, m_unitSize);
    // With the default sizes the game grid starts at (30, 40), so the gate is at (30 + 35, 40 + 50
    // - 7) = (65, 83), directly above the starting road's tile (65, 82). The A* tile pointer is
    // kept, and would be null if an entrance length of 0 put the gate above the game grid.
    m_gateTilePos = {m_gameGridBottomLeftTile.x + m_gameGridSize.x / 2,
                     m_gameGridBottomLeftTile.y + m_gameGridSize.y - m_entranceRoadLength};
    m_gateAStarTile = GetAStarTile(m_gateTilePos);
}

// The ports copy Instance after the release and are not simply set to null, so if another map
// still holds the singleton they go on pointing at it.
void Map::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
    PlayGridPort::Instance = Instance;
    TileGridPort::Instance = Instance;
    CityReportPort::Instance = Instance;
}

// Moves from the centre of the play grid to its far edge: with the defaults, z is -3 + 21 = 18.
platform::Vector3 Map::StartZoomLookPosition() const {
    return PlayGridCentrePos() + platform::Vector3(0.0f, 0.0f, static_cast<float>(m_playGridSize.y / 2));
}

// The full grid's corner must be set first, because TilePosToWorldPos measures from it when the
// two inner grids are placed. The full grid is centred on the world origin, so 130 tiles of size 1
// start at -65.
void Map::ComputeGridGeometry() {
    const float unit = m_unitSize;
    m_fullGridCentrePos = Vector3::Zero();
    m_fullGridBottomLeftTile = Vector2i::zero;
    m_fullGridBottomLeftPos = {-0.5f * static_cast<float>(m_fullGridSize.x) * unit, 0.0f,
                               -0.5f * static_cast<float>(m_fullGridSize.y) * unit};
    const Vector3 halfTile{0.5f * unit, 0.0f, 0.5f * unit};

    // Adding 1 before halving rounds an odd margin up, so the spare tile falls on the low side.
    // With the defaults, x is (130 - 70 + 1) / 2 = 30 and y is (130 - 50 + 1) / 2 = 40.
    m_gameGridBottomLeftTile = {(m_fullGridSize.x - m_gameGridSize.x + 1) / 2,
                                (m_fullGridSize.y - m_gameGridSize.y + 1) / 2};
    // TilePosToWorldPos gives a tile's centre; taking off half a tile gives the grid's outer
    // corner, here (-35, -25).
    m_gameGridBottomLeftPos = TilePosToWorldPos(m_gameGridBottomLeftTile) - halfTile;
    m_gameGridCentrePos =
        m_gameGridBottomLeftPos + Vector3{0.5f * static_cast<float>(m_gameGridSize.x) * unit, 0.0f,
                                          0.5f * static_cast<float>(m_gameGridSize.y) * unit};

    // Centred in x, but in y pushed up against the entrance road, which takes the top rows of the
    // game grid: 40 + 50 - 42 - 7 = 41. The play grid then covers rows 41 to 82 and the entrance
    // road rows 83 to 89.
    m_playGridBottomLeftTile =
        m_gameGridBottomLeftTile + Vector2i{(m_gameGridSize.x - m_playGridSize.x + 1) / 2,
                                            m_gameGridSize.y - m_playGridSize.y - m_entranceRoadLength};
    m_playGridBottomLeftPos = TilePosToWorldPos(m_playGridBottomLeftTile) - halfTile;
    m_playGridCentrePos =
        m_playGridBottomLeftPos + Vector3{0.5f * static_cast<float>(m_playGridSize.x) * unit, 0.0f,
                                          0.5f * static_cast<float>(m_playGridSize.y) * unit};
}

void Map::CreateMissingRoots() {
    platform::Transform* self = GetTransform();
    // The reference is taken by address into the field itself, so a created root is stored there;
    // a root already assigned in the editor is left as it is.
    const auto ensure = [self](platform::Ref<platform::Transform>& root, const char* name) {
        if (root == nullptr) {
            root = platform::GameObject::Create(name, self)->GetTransform();
        }
    };
    ensure(m_WRPBuildingsRoot, "WRPBuildings");
    ensure(m_otherBuildingsRoot, "OtherBuildings");
    ensure(m_roadsRoot, "Roads");
    ensure(m_vehiclesRoot, "Vehicles");
    ensure(m_highwayVehiclesRoot, "HighwayVehicles");
    ensure(m_gizmosRoot, "Gizmos");
    ensure(m_shopStagingRoot, "ShopStaging");
}

// Empties every registry and sizes the per-tile arrays to the full grid, 130 * 130 = 16900 entries
// by default, indexed row by row through TileIndex. The grid size must not change afterwards
// without running this again. The spawn identifier counter is left alone.
void Map::InitCollections() {
    const size_t tileCount = static_cast<size_t>(m_fullGridSize.x) * static_cast<size_t>(m_fullGridSize.y);
    m_allBuildings.clear();
    m_commuteBuildings.clear();
    m_buildingsByTile.assign(tileCount, nullptr);
    m_buildingsByEntityType = EntityTypeDictionary<BuildingList>(Entity::BuildingTypes.size());
    // Each known type gets its list up front, because registration only looks lists up and adds
    // none for a type it does not find.
    for (EntityType type : Entity::BuildingTypes) {
        m_buildingsByEntityType.Add(type, {});
    }
    m_buildingsByWRPType = WRPTypeDictionary<BuildingList>();
    m_buildingsBySpawnId.clear();

    m_allRoads.clear();
    m_roadsInPlayGrid.clear();
    m_roadsByTile.assign(tileCount, nullptr);
    // Counted up, not reset, so that a reader holding an earlier version number notices that the
    // roads were cleared.
    ++m_roadTilesVersion;
    NoteRoadStateChanged();

    m_allVehicles.clear();
    m_vehiclesByTile.assign(tileCount, {});
    m_vehiclesByEntityType = EntityTypeDictionary<VehicleList>(Entity::VehicleTypes.size());
    for (EntityType type : Entity::VehicleTypes) {
        m_vehiclesByEntityType.Add(type, {});
    }
    m_vehiclesBySpawnId.clear();
    m_emptyVehicleList.clear();

    m_gizmosByTile.assign(tileCount, nullptr);
    m_gizmosByEntityType = EntityTypeDictionary<GizmoList>(Entity::GizmoTypes.size());
    for (EntityType type : Entity::GizmoTypes) {
        m_gizmosByEntityType.Add(type, {});
    }
    m_gizmosBySpawnId.clear();

    m_tileAvailibility.clear();
    m_changedBuildings.clear();
}

// Tile and world conversions.

Vector3 Map::TilePosToWorldPos(Vector2i tilePos) const {
    // A tile outside the full grid gives the centre of the nearest edge tile, not an error. The
    // gate tile (65, 83) gives x = -65 + 65.5 = 0.5 and z = -65 + 83.5 = 18.5.
    const Vector2i tile = ClampTilePos(tilePos);
    return m_fullGridBottomLeftPos + Vector3{(static_cast<float>(tile.x) + 0.5f) * m_unitSize, 0.0f,
                                             (static_cast<float>(tile.y) + 0.5f) * m_unitSize};
}

// Here tilePos is the footprint's bottom-left tile and the result is the centre of the whole
// footprint: 2 tiles from tile 64 give -65 + 64 + 1 = 0, the line between tiles 64 and 65.
Vector3 Map::TilePosToWorldPos(Vector2i tilePos, Vector2i tileSize) const {
    const Vector2i tile = ClampTilePos(tilePos, tileSize);
    return m_fullGridBottomLeftPos +
           Vector3{(static_cast<float>(tile.x) + 0.5f * static_cast<float>(tileSize.x)) * m_unitSize, 0.0f,
                   (static_cast<float>(tile.y) + 0.5f * static_cast<float>(tileSize.y)) * m_unitSize};
}

// The result may lie outside the grid, so callers must test it or clamp it before using it as an
// index. At x = 0.2 the distance from the corner is 65.2, which is tile 65.
Vector2i Map::WorldPosToTilePosUnclamped(Vector3 worldPos) const {
    return {TruncateToInt((worldPos.x - m_fullGridBottomLeftPos.x) / m_unitSize),
            TruncateToInt((worldPos.z - m_fullGridBottomLeftPos.z) / m_unitSize)};
}

Vector2i Map::WorldPosToTilePos(Vector3 worldPos) const {
    return ClampTilePos(WorldPosToTilePosUnclamped(worldPos));
}

// Reverses the footprint form of TilePosToWorldPos: the position is the footprint's centre, so
// half its size is taken off and the corner snaps to the nearest tile. A 2-tile footprint centred
// at x = 0.3 gives 65.3 - 1 = 64.3, so tile 64.
Vector2i Map::WorldPosToTilePosUnclamped(Vector3 worldPos, Vector2i tileSize) const {
    return {RoundHalfEvenToInt((worldPos.x - m_fullGridBottomLeftPos.x) / m_unitSize -
                               0.5f * static_cast<float>(tileSize.x)),
            RoundHalfEvenToInt((worldPos.z - m_fullGridBottomLeftPos.z) / m_unitSize -
                               0.5f * static_cast<float>(tileSize.y))};
}

Vector2i Map::WorldPosToTilePos(Vector3 worldPos, Vector2i tileSize) const {
    return ClampTilePos(WorldPosToTilePosUnclamped(worldPos, tileSize), tileSize);
}

// Needs a full grid of at least one tile each way, since std::clamp is undefined when the upper
// bound is below the lower.
Vector2i Map::ClampTilePos(Vector2i tilePos) const {
    return {std::clamp(tilePos.x, 0, m_fullGridSize.x - 1), std::clamp(tilePos.y, 0, m_fullGridSize.y - 1)};
}

// A footprint larger than the grid pins to tile 0 rather than leaving the clamp with an empty range.
Vector2i Map::ClampTilePos(Vector2i tilePos, Vector2i tileSize) const {
    return {std::clamp(tilePos.x, 0, std::max(0, m_fullGridSize.x - tileSize.x)),
            std::clamp(tilePos.y, 0, std::max(0, m_fullGridSize.y - tileSize.y))};
}

// The A* grid covers only the game grid and counts from its bottom-left tile, so full-grid tile
// (30, 40) is A* position (0, 0). Null outside the game grid, which callers must expect.
AStarTile* Map::GetAStarTile(Vector2i tilePos) {
    if (!IsInGameGrid(tilePos)) {
        return nullptr;
    }
    return m_AStar.GetTile(TilePosToAStarPos(tilePos));
}

// The tile one row above the game grid, in the gate's column: (65, 90) with the defaults. It is
// outside the A* grid, so GetAStarTile gives null for it.
Vector2i Map::GetFallbackTilePos() const {
    return {m_gameGridBottomLeftTile.x + m_gameGridSize.x / 2, m_gameGridBottomLeftTile.y + m_gameGridSize.y};
}

// Grid tests.

bool Map::IsInFullGrid(int tilePosX, int tilePosY) const {
    return tilePosX >= 0 && tilePosY >= 0 && tilePosX < m_fullGridSize.x && tilePosY < m_fullGridSize.y;
}

bool Map::IsInFullGrid(Vector2i tilePos, Vector2i tileSize) const {
    return IsSpanWithin(tilePos.x, tileSize.x, 0, m_fullGridSize.x) &&
           IsSpanWithin(tilePos.y, tileSize.y, 0, m_fullGridSize.y);
}

bool Map::IsInGameGrid(Vector2i tilePos) const {
    return IsInGameGrid(tilePos, Vector2i::one);
}

bool Map::IsInGameGrid(Vector2i tilePos, Vector2i tileSize) const {
    const Vector2i low = m_gameGridBottomLeftTile;
    return IsSpanWithin(tilePos.x, tileSize.x, low.x, m_gameGridSize.x) &&
           IsSpanWithin(tilePos.y, tileSize.y, low.y, m_gameGridSize.y);
}

bool Map::IsInPlayGrid(int tilePosX, int tilePosY) const {
    return IsInPlayGrid(tilePosX, tilePosY, Vector2i::one);
}

bool Map::IsInPlayGrid(int tilePosX, int tilePosY, Vector2i tileSize) const {
    const Vector2i low = m_playGridBottomLeftTile;
    return IsSpanWithin(tilePosX, tileSize.x, low.x, m_playGridSize.x) &&
           IsSpanWithin(tilePosY, tileSize.y, low.y, m_playGridSize.y);
}

bool Map::IsOnHighway(Vector2i tilePos) const {
    // Only the row is compared, the top one of the game grid (89 with the defaults); any x passes,
    // even beyond the game grid's sides.
    return tilePos.y == m_gameGridBottomLeftTile.y + m_gameGridSize.y - 1;
}

bool Map::IsRoadAccessible(Vector2i tilePos) const {
    (void)tilePos;
    return true;
}

bool Map::IsVacant(Vector2i tilePos) const {
    // The grid test is needed because the two lookups also give null outside the grid, which would
    // otherwise read as free.
    return IsInFullGrid(tilePos) && GetBuilding(tilePos) == nullptr && GetRoad(tilePos) == nullptr;
}

// x and y are offsets towards a corner. With (1, 1) at tile (10, 10) it tests (11, 11), (11, 10)
// and (10, 11); the tile itself is not tested.
bool Map::IsRoadCorner(int x, int y, Vector2i tilePos) const {
    return IsRoad(tilePos + Vector2i{x, y}) && IsRoad(tilePos + Vector2i{x, 0}) &&
           IsRoad(tilePos + Vector2i{0, y});
}

// Spawn identifiers.

int64_t Map::GetNextSpawnId() {
    const int64_t spawnId = m_nextSpawnId;
    // At the limit the counter stays put, because adding 1 would overflow a signed value.
    if (m_nextSpawnId == std::numeric_limits<int64_t>::max()) {
        platform::Log::Error(
            platform::Format("spawn identifier {0} is the last one; identifiers repeat from here", spawnId));
        return spawnId;
    }
    ++m_nextSpawnId;
    return spawnId;
}

// Moves the counter past an identifier that is already taken, so that it is not handed out again:
// with 5 next, a used 7 makes it 8, while a used 3 changes nothing.
void Map::ValidateNextSpawnId(int64_t usedSpawnId) {
    if (usedSpawnId < m_nextSpawnId) {
        return;
    }
    if (usedSpawnId == std::numeric_limits<int64_t>::max()) {
        platform::Log::Error(platform::Format("spawn identifier {0} leaves no identifier free", usedSpawnId));
        m_nextSpawnId = usedSpawnId;
        return;
    }
    m_nextSpawnId = usedSpawnId + 1;
}

// Scene objects of new entities.

platform::Transform* Map::BuildingParent(EntityType entityType) const {
    return Entity::IsCommuteBuilding(entityType) ? m_WRPBuildingsRoot.Get() : m_otherBuildingsRoot.Get();
}

// A staged building hangs under the shop's root whatever its type; MoveBuildingFromStaging later
// gives it the parent its type calls for.
Building* Map::CreateBuilding(EntityType entityType, bool staging) {
    platform::Transform* parent = staging ? m_shopStagingRoot.Get() : BuildingParent(entityType);
    return InstantiateEntity<Building>(m_buildingBasePrefab, parent, "Building");
}

void Map::MoveBuildingFromStaging(Building* building) {
    // The parent is chosen from the building's own m_entityType, which must be set by now. It is
    // in place before the building runs its own step.
    building->GetTransform()->SetParent(BuildingParent(building->m_entityType));
    building->MoveFromStaging();
}

Vehicle* Map::CreateVehicle(Vehicle::DriveType driveType) {
    platform::Transform* parent =
        driveType == Vehicle::DriveType::Highway ? m_highwayVehiclesRoot.Get() : m_vehiclesRoot.Get();
    return InstantiateEntity<Vehicle>(m_vehicleBasePrefab, parent, "Vehicle");
}

Road* Map::CreateRoad() {
    return platform::GameObject::Create("Road", m_roadsRoot.Get())->AddComponent<Road>();
}

Gizmo* Map::CreateGizmo() {
    return InstantiateEntity<Gizmo>(m_gizmoBasePrefab, m_gizmosRoot.Get(), "Gizmo");
}

// Registration.

void Map::RegisterBuilding(Building* building) {
    // Entity type, building data and spawn identifier must be set before this, since they select
    // the lists, and must not change until deregistration, which selects them again from the same
    // fields. Registering twice would list the building twice.
    m_allBuildings.emplace_back(building);
    if (BuildingList* typeList = m_buildingsByEntityType.Find(building->m_entityType)) {
        typeList->emplace_back(building);
    }
    const WRPType role = CommuteRoleOf(*building);
    if (role != WRPType::None) {
        m_commuteBuildings.emplace_back(building);
        if (BuildingList* roleList = m_buildingsByWRPType.Find(role)) {
            roleList->emplace_back(building);
        }
    }
    m_buildingsBySpawnId[building->m_spawnId] = building;
}

void Map::DeregisterBuilding(Building* building) {
    // An unload drops the lists whole once every building is gone; it despawns them first to last, and
    // each erase would search its lists from the back.
    if (m_unloading) {
        return;
    }
    const std::string& name = building->GetName();
    // Each list is tried even after an earlier one failed, so one inconsistency is logged without
    // leaving the building behind in the others.
    if (!EraseRef(m_allBuildings, building)) {
        platform::Log::Error("building not in AllBuildings list");
    }
    BuildingList* typeList = m_buildingsByEntityType.Find(building->m_entityType);
    if (typeList == nullptr || !EraseRef(*typeList, building)) {
        platform::Log::Error(
            platform::Format("building [{0}] not in EntityType list: {1}", name, building->m_entityType));
    }
    const WRPType role = CommuteRoleOf(*building);
    if (role != WRPType::None) {
        if (!EraseRef(m_commuteBuildings, building)) {
            platform::Log::Error("building not in CommuteBuildings list");
        }
        BuildingList* roleList = m_buildingsByWRPType.Find(role);
        if (roleList == nullptr || !EraseRef(*roleList, building)) {
            platform::Log::Error(platform::Format("building [{0}] not in WRPType list: {1}", name, role));
        }
    }
    if (!EraseSpawnId(m_buildingsBySpawnId, building->m_spawnId, building)) {
        platform::Log::Error(
            platform::Format("building [{0}] not in SpawnId list: {1}", name, building->m_spawnId));
    }
}

void Map::RegisterRoad(Road* road) {
    NoteRoadStateChanged();
    m_allRoads.emplace_back(road);
    // Membership follows the road's tile at this moment, and DeregisterRoad tests the tile again,
    // so a registered road must not change tile.
    if (IsInPlayGrid(road->TilePos())) {
        m_roadsInPlayGrid.emplace_back(road);
    }
}

void Map::DeregisterRoad(Road* road) {
    NoteRoadStateChanged();
    // An unload drops the lists whole once every road is gone; erasing one by one would be quadratic.
    if (m_unloading) {
        return;
    }
    // The play-grid test is made now, while the road can still be asked for its tile. Later the
    // stored pointer is only compared, never followed.
    if (m_deferRoadRemovals) {
        m_deferredRoadRemovals.emplace_back(road, IsInPlayGrid(road->TilePos()));
        return;
    }
    if (!EraseRef(m_allRoads, road)) {
        platform::Log::Error("road not in AllRoads list");
    }
    if (IsInPlayGrid(road->TilePos()) && !EraseRef(m_roadsInPlayGrid, road)) {
        platform::Log::Error("road not in RoadsInPlayGrid list");
    }
}

bool Map::DespawnRoads(const std::vector<platform::Ref<Road>>& roads) {
    // Only the call that switched deferral on switches it off and clears the lists, so a call
    // nested inside a despawn leaves the removal to the outer one. Until then the road lists still
    // hold roads already despawned.
    const bool outer = !m_deferRoadRemovals;
    m_deferRoadRemovals = true;
    bool despawned = false;
    for (const platform::Ref<Road>& ref : roads) {
        if (Road* road = ref.Get()) {
            road->Despawn();
            despawned = true;
        }
    }
    if (outer) {
        m_deferRoadRemovals = false;
        RemoveDeferredRoads();
    }
    return despawned;
}

// Erasing road by road searched the lists once per road: a clean-up of many roads was quadratic. The lists
// keep their order, as one erase after another leaves it.
void Map::RemoveDeferredRoads() {
    if (m_deferredRoadRemovals.empty()) {
        return;
    }
    std::unordered_set<const Road*> gone;
    size_t inPlayGrid = 0;
    for (const auto& [road, playGrid] : m_deferredRoadRemovals) {
        gone.insert(road);
        inPlayGrid += playGrid ? 1 : 0;
    }
    // What was not found is logged as the erase one by one logs it.
    const auto eraseGone = [&gone](RoadList& list, size_t expected, const char* error) {
        // The set holds a road once however often it was queued, while the expected count includes
        // repeats. A road queued twice gives 2 expected and 1 erased, so one error, just as a
        // second single erase would.
        const size_t erased =
            std::erase_if(list, [&gone](const platform::Ref<Road>& ref) { return gone.contains(ref.Get()); });
        for (size_t missing = expected > erased ? expected - erased : 0; missing > 0; --missing) {
            platform::Log::Error(error);
        }
    };
    eraseGone(m_allRoads, m_deferredRoadRemovals.size(), "road not in AllRoads list");
    eraseGone(m_roadsInPlayGrid, inPlayGrid, "road not in RoadsInPlayGrid list");
    m_deferredRoadRemovals.clear();
    // The stamp already rose as each road was queued, but the lists shrink only here. Without this
    // second rise, a reader that took the stamp in between would keep results from the old lists.
    NoteRoadStateChanged();
}

void Map::RegisterVehicle(Vehicle* vehicle) {
    m_allVehicles.emplace_back(vehicle);
    if (VehicleList* typeList = m_vehiclesByEntityType.Find(vehicle->m_entityType)) {
        typeList->emplace_back(vehicle);
    }
    m_vehiclesBySpawnId[vehicle->m_spawnId] = vehicle;
}

void Map::DeregisterVehicle(Vehicle* vehicle) {
    // Vehicles have no shortcut for an unload, so each one is taken off its lists here even then.
    if (!EraseRef(m_allVehicles, vehicle)) {
        platform::Log::Error("vehicle not in AllVehicles list");
    }
    VehicleList* typeList = m_vehiclesByEntityType.Find(vehicle->m_entityType);
    if (typeList == nullptr || !EraseRef(*typeList, vehicle)) {
        platform::Log::Error("vehicle not in EntityType list");
    }
    if (!EraseSpawnId(m_vehiclesBySpawnId, vehicle->m_spawnId, vehicle)) {
        platform::Log::Error("vehicle not in SpawnId list");
    }
}

void Map::RegisterGizmo(Gizmo* gizmo) {
    // Gizmos have no list of all of them: the type list and the spawn identifier table are their
    // only registries here.
    if (GizmoList* typeList = m_gizmosByEntityType.Find(gizmo->m_entityType)) {
        typeList->emplace_back(gizmo);
    }
    m_gizmosBySpawnId[gizmo->m_spawnId] = gizmo;
}

void Map::DeregisterGizmo(Gizmo* gizmo) {
    // An unload drops the lists whole once every prop is gone.
    if (m_unloading) {
        return;
    }
    GizmoList* typeList = m_gizmosByEntityType.Find(gizmo->m_entityType);
    if (typeList == nullptr || !EraseRef(*typeList, gizmo)) {
        platform::Log::Error("gizmo not in EntityType list");
    }
    if (!EraseSpawnId(m_gizmosBySpawnId, gizmo->m_spawnId, gizmo)) {
        platform::Log::Error("gizmo not in SpawnId list");
    }
}

// Per-tile arrays.

void Map::UpdateTiles(Building* building) {
    // Landed decides the direction: a landed building takes its tiles, any other empties them. To
    // free tiles, call this while the building still reports the position and size it occupied, or
    // the old tiles stay taken.
    const bool landed = building->Landed();
    AStarTile::BuildingType cellType = AStarTile::BuildingType::None;
    if (landed) {
        cellType = building->IsCommuteBuilding ? AStarTile::BuildingType::WRPBuilding
                                               : AStarTile::BuildingType::OtherBuilding;
    }
    const Vector2i origin = building->TilePos();
    const Vector2i size = building->TileSize();
    for (int j = 0; j < size.y; ++j) {
        for (int i = 0; i < size.x; ++i) {
            const Vector2i tile = origin + Vector2i{i, j};
            // A footprint may stick out of the full grid; those tiles have no array entry and are
            // skipped. The A* cell needs its own test below, as the game grid is smaller.
            if (!IsInFullGrid(tile)) {
                continue;
            }
            m_buildingsByTile[static_cast<size_t>(TileIndex(tile))] = landed ? building : nullptr;
            if (IsInGameGrid(tile)) {
                m_AStar.SetTileType(TilePosToAStarPos(tile), cellType);
            }
        }
    }
}

void Map::UpdateTiles(Road* road, bool active) {
    const Vector2i tile = road->TilePos();
    if (!IsInFullGrid(tile)) {
        return;
    }
    m_roadsByTile[static_cast<size_t>(TileIndex(tile))] = active ? road : nullptr;
    // Rises on each call for a tile in the grid, even if the entry ends up the same; a needless
    // rise costs readers only a recomputation.
    ++m_roadTilesVersion;
    if (IsInGameGrid(tile)) {
        m_AStar.SetTileType(TilePosToAStarPos(tile),
                            active ? AStarTile::RoadType::Road : AStarTile::RoadType::None);
    }
}

void Map::UpdateTiles(Vehicle* vehicle, Vector2i oldTilePos, Vector2i newTilePos) {
    if (oldTilePos == newTilePos) {
        return;
    }
    // Invalid::TilePos stands for no tile: passed as the old tile it only adds the vehicle, as the
    // new tile it only removes it. Callers must pass the tile last reported, or the vehicle stays
    // listed there.
    if (oldTilePos != Invalid::TilePos && IsInFullGrid(oldTilePos)) {
        EraseRef(m_vehiclesByTile[static_cast<size_t>(TileIndex(oldTilePos))], vehicle);
    }
    if (newTilePos != Invalid::TilePos && IsInFullGrid(newTilePos)) {
        m_vehiclesByTile[static_cast<size_t>(TileIndex(newTilePos))].emplace_back(vehicle);
    }
}

void Map::UpdateTiles(Gizmo* gizmo, Road* oldRoad, Road* newRoad) {
    if (oldRoad == newRoad) {
        return;
    }
    // A gizmo is filed under its road's tile, one per tile. The old entry is cleared before the
    // new one is written, so if both roads share a tile the gizmo is still there afterwards.
    if (oldRoad != nullptr && IsInFullGrid(oldRoad->TilePos())) {
        m_gizmosByTile[static_cast<size_t>(TileIndex(oldRoad->TilePos()))] = nullptr;
    }
    if (newRoad != nullptr && IsInFullGrid(newRoad->TilePos())) {
        m_gizmosByTile[static_cast<size_t>(TileIndex(newRoad->TilePos()))] = gizmo;
    }
}

// Queries.

const BuildingList& Map::GetBuildings(EntityType entityType) const {
    // The result is the live list, not a copy: registering or deregistering a building of this
    // type while looping over it invalidates the loop.
    const BuildingList* list = m_buildingsByEntityType.Find(entityType);
    return list != nullptr ? *list : kNoBuildings;
}

const BuildingList& Map::GetBuildings(WRPType wrpType) const {
    const BuildingList* list = m_buildingsByWRPType.Find(wrpType);
    return list != nullptr ? *list : kNoBuildings;
}

Building* Map::GetBuilding(Vector2i tilePos) const {
    // The test must come before the index: tile (130, 0) would otherwise give index 130, which
    // belongs to tile (0, 1).
    if (!IsInFullGrid(tilePos)) {
        return nullptr;
    }
    return m_buildingsByTile[static_cast<size_t>(TileIndex(tilePos))].Get();
}

Building* Map::GetBuilding(int64_t spawnId) const {
    return FindSpawnId(m_buildingsBySpawnId, spawnId);
}

Road* Map::GetRoad(Vector2i tilePos) const {
    if (!IsInFullGrid(tilePos)) {
        return nullptr;
    }
    return m_roadsByTile[static_cast<size_t>(TileIndex(tilePos))].Get();
}

const VehicleList& Map::GetVehicles(EntityType entityType) const {
    const VehicleList* list = m_vehiclesByEntityType.Find(entityType);
    return list != nullptr ? *list : kNoVehicles;
}

const VehicleList& Map::GetVehicles(Vector2i tilePos) const {
    if (!IsInFullGrid(tilePos)) {
        return m_emptyVehicleList;
    }
    // This is the tile's live list, so it changes when UpdateTiles moves a vehicle on or off the
    // tile; copy it before doing anything that moves vehicles.
    return m_vehiclesByTile[static_cast<size_t>(TileIndex(tilePos))];
}

Vehicle* Map::GetVehicle(int64_t spawnId) const {
    return FindSpawnId(m_vehiclesBySpawnId, spawnId);
}

const GizmoList& Map::GetGizmos(EntityType entityType) const {
    const GizmoList* list = m_gizmosByEntityType.Find(entityType);
    return list != nullptr ? *list : kNoGizmos;
}

Gizmo* Map::GetGizmo(Vector2i tilePos) const {
    if (!IsInFullGrid(tilePos)) {
        return nullptr;
    }
    return m_gizmosByTile[static_cast<size_t>(TileIndex(tilePos))].Get();
}

Gizmo* Map::GetGizmo(int64_t spawnId) const {
    return FindSpawnId(m_gizmosBySpawnId, spawnId);
}

// Late step.

void Map::LateUpdate() {
    ApplyModels();
    UpdateGroundVisibility();
    DrawGridOutlines();
    // However many requests came in, the refresh runs at most once here, after this step's
    // ApplyModels.
    if (m_requestRefreshRoads) {
        RefreshAllRoads();
    }
}

void Map::ApplyModels() {
    // Entries whose object is gone are skipped. The model calls must not spawn or despawn
    // buildings or roads, as that would change the lists while these loops walk them.
    for (const platform::Ref<Building>& building : m_allBuildings) {
        if (Building* live = building.Get()) {
            live->ApplyModelSettings();
        }
    }
    for (const platform::Ref<Road>& road : m_allRoads) {
        if (Road* live = road.Get()) {
            live->ApplyChangedModelSettings();
        }
    }
}
