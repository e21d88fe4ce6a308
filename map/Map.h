#pragma once

#include "buildings/ResourceType.h"
#include "core/EntityTypeDictionary.h"
#include "core/Vector2i.h"
#include "core/WRPType.h"
#include "core/WRPTypeDictionary.h"
#include "map/AStar.h"
#include "map/GateReach.h"
#include "map/MapRecord.h"
#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/storage/JsonRecord.h"
#include "render/PlayGridPort.h"
#include "render/TileGridPort.h"
#include "services/CityReportPort.h"
#include "vehicles/Vehicle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {
class GameObject;
class Renderer;
class Transform;
} // namespace platform

class Building;
class Gizmo;
class Road;
struct EntityLabel;

// What a random road piece must be (GetRandomRoadPiece); flags, combined with |.
enum class RoadPick : uint8_t { Any = 0, MustBeConnectedToCity = 1, PreferVehicleFree = 2 };

constexpr RoadPick operator|(RoadPick a, RoadPick b) {
    return static_cast<RoadPick>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

constexpr bool HasFlag(RoadPick set, RoadPick flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) != 0;
}

// Which grid a footprint must lie in: card buildings the play grid, zones and special tiles the full grid.
enum class FootprintBounds : uint8_t { FullGrid, PlayGrid };
// Whether the footprint test paints the building's footprint overlay.
enum class FootprintOverlay : uint8_t { Leave, Paint };

using BuildingList = std::vector<platform::Ref<Building>>;
using RoadList = std::vector<platform::Ref<Road>>;
using VehicleList = std::vector<platform::Ref<Vehicle>>;
using GizmoList = std::vector<platform::Ref<Gizmo>>;

// The city's tile world: three nested grids (full, game, play), tile and world conversions, the registry of
// every building, road, vehicle and road prop (by tile, type, commute role and spawn identifier), the A* grid
// and its path requests, the map searches and the footprint test. A scene singleton.
class Map : public platform::Component, public PlayGridPort, public TileGridPort, public CityReportPort {
public:
    // One tile of a footprint test: its offset inside the footprint and whether it can be taken.
    struct TileAvailability {
        int X = 0;
        int Y = 0;
        bool Available = false;
    };

    using Snapshot = MapRecord;

    static inline Map* Instance = nullptr;
    // A free tile of a footprint that does not fit as a whole.
    static constexpr platform::Color ColorOrange = platform::Color32(255, 170, 0, 255);
    // The one result list of GetVehiclesInRange, refilled by every call.
    static inline VehicleList vehicles;
    // The fixed tile of the starting road; it does not follow the grid sizes.
    static constexpr Vector2i kStartingRoadTile{65, 82};
    // Saved spawn identifiers above this are rejected: far beyond any city, far below the counter's limit.
    static constexpr int64_t kMaxSpawnId = int64_t{1} << 40;

    // Editor fields. Unset renderers and parents are created by the map itself at creation; unset or unknown
    // templates give plain objects carrying the entity component.
    bool m_gridlinesStayOn = false;
    platform::Ref<platform::Renderer> m_playGridTerrainRenderer;
    platform::Color32 m_playGridTerrainColor{189, 245, 101, 255};
    platform::Ref<platform::Renderer> m_fullGridTerrainRenderer;
    platform::Color32 m_fullGridTerrainColor{134, 169, 78, 255};
    platform::Ref<platform::Renderer> m_fullGridLinesRenderer;
    std::string m_buildingBasePrefab;
    std::string m_vehicleBasePrefab;
    std::string m_gizmoBasePrefab;
    std::string m_lineRendererPrefab;
    std::string m_invalidRoadPrefab;
    std::string m_roadPlacementArrowsPrefab;
    std::string m_bulldozerPrefab;
    platform::Ref<platform::Transform> m_WRPBuildingsRoot;
    platform::Ref<platform::Transform> m_otherBuildingsRoot;
    platform::Ref<platform::Transform> m_roadsRoot;
    platform::Ref<platform::Transform> m_vehiclesRoot;
    platform::Ref<platform::Transform> m_highwayVehiclesRoot;
    platform::Ref<platform::Transform> m_gizmosRoot;
    platform::Ref<platform::Transform> m_shopStagingRoot;
    platform::Ref<platform::GameObject> m_expansionZones;
    float m_unitSize = 1.0f;
    Vector2i m_fullGridSize{130, 130};
    Vector2i m_gameGridSize{70, 50};
    Vector2i m_playGridSize{70, 42};
    int m_entranceRoadLength = 7;

    // Raised at the end of every road refresh outside a load.
    platform::Event<> OnRoadsRefreshed;

    // Grid geometry, fixed at creation.
    platform::Vector3 FullGridCentrePos() const { return m_fullGridCentrePos; }
    Vector2i FullGridBottomLeftTile() const { return m_fullGridBottomLeftTile; }
    platform::Vector3 FullGridBottomLeftPos() const { return m_fullGridBottomLeftPos; }
    platform::Vector3 GameGridCentrePos() const { return m_gameGridCentrePos; }
    Vector2i GameGridBottomLeftTile() const { return m_gameGridBottomLeftTile; }
    platform::Vector3 GameGridBottomLeftPos() const { return m_gameGridBottomLeftPos; }
    platform::Vector3 PlayGridCentrePos() const { return m_playGridCentrePos; }
    platform::Vector3 StartZoomLookPosition() const override;
    platform::Vector3 GatePosition() const override { return TilePosToWorldPos(m_gateTilePos); }
    platform::Vector3 TileCentre(Vector2i tile) const override { return TilePosToWorldPos(tile); }
    float TileWidth() const override { return m_unitSize; }

    int CityPopulation() const override;
    int AutoDeliveriesArrived() const override;
    int CitizensQueued() const override;
    std::string RewardDeliveryState() const override;
    int CitizensNeedingBuildings() const override;
    int DisconnectedCommuteBuildings() const override;
    Vector2i PlayGridBottomLeftTile() const { return m_playGridBottomLeftTile; }
    platform::Vector3 PlayGridBottomLeftPos() const { return m_playGridBottomLeftPos; }
    Vector2i GateTilePos() const { return m_gateTilePos; }
    AStarTile* GateAStarTile() const { return m_gateAStarTile; }

    // Derives the grids' tiles and positions from their sizes; Awake runs it, and content that places
    // things by tile before the map wakes (the scene is built inactive) runs it first.
    void ComputeGridGeometry();

    // Tile and world conversions.
    platform::Vector3 TilePosToWorldPos(Vector2i tilePos) const;
    platform::Vector3 TilePosToWorldPos(Vector2i tilePos, Vector2i tileSize) const;
    Vector2i WorldPosToTilePosUnclamped(platform::Vector3 worldPos) const;
    Vector2i WorldPosToTilePos(platform::Vector3 worldPos) const;
    Vector2i WorldPosToTilePosUnclamped(platform::Vector3 worldPos, Vector2i tileSize) const;
    Vector2i WorldPosToTilePos(platform::Vector3 worldPos, Vector2i tileSize) const;
    Vector2i ClampTilePos(Vector2i tilePos) const;
    Vector2i ClampTilePos(Vector2i tilePos, Vector2i tileSize) const;
    Vector2i TilePosToAStarPos(Vector2i tilePos) const { return tilePos - m_gameGridBottomLeftTile; }
    Vector2i AStarPosToTilePos(Vector2i aStarPos) const { return aStarPos + m_gameGridBottomLeftTile; }
    AStarTile* GetAStarTile(Vector2i tilePos);
    Vector2i GetFallbackTilePos() const;

    // Grid tests.
    bool IsInFullGrid(Vector2i tilePos) const { return IsInFullGrid(tilePos.x, tilePos.y); }
    bool IsInFullGrid(int tilePosX, int tilePosY) const;
    bool IsInFullGrid(Vector2i tilePos, Vector2i tileSize) const;
    bool IsInGameGrid(Vector2i tilePos) const;
    bool IsInGameGrid(Vector2i tilePos, Vector2i tileSize) const;
    bool IsInPlayGrid(Vector2i tilePos) const { return IsInPlayGrid(tilePos.x, tilePos.y); }
    bool IsInPlayGrid(int tilePosX, int tilePosY) const;
    bool IsInPlayGrid(Vector2i tilePos, Vector2i tileSize) const {
        return IsInPlayGrid(tilePos.x, tilePos.y, tileSize);
    }
    bool IsInPlayGrid(int tilePosX, int tilePosY, Vector2i tileSize) const;
    bool IsOnHighway(Vector2i tilePos) const;
    bool IsStartingRoad(Vector2i tilePos) const { return tilePos == kStartingRoadTile; }
    bool IsStartingRoad(int tilePosX, int tilePosY) const { return IsStartingRoad({tilePosX, tilePosY}); }
    bool IsRoadAccessible(Vector2i tilePos) const;
    bool IsVacant(Vector2i tilePos) const;
    bool IsBuilding(Vector2i tilePos) const { return GetBuilding(tilePos) != nullptr; }
    bool IsRoad(Vector2i tilePos) const { return GetRoad(tilePos) != nullptr; }
    bool IsRoadCorner(int x, int y, Vector2i tilePos) const;

    // Spawn identifiers, shared by buildings, vehicles, roads and road props.
    int64_t GetNextSpawnId();
    void ValidateNextSpawnId(int64_t usedSpawnId);

    // Scene objects of new entities under their parents; the caller initialises and registers them.
    Building* CreateBuilding(EntityType entityType, bool staging);
    void MoveBuildingFromStaging(Building* building);
    Vehicle* CreateVehicle(Vehicle::DriveType driveType);
    Road* CreateRoad();
    Gizmo* CreateGizmo();

    // Registration, called by the entities' spawn, initialise and despawn operations.
    void RegisterBuilding(Building* building);
    void DeregisterBuilding(Building* building);
    void RegisterRoad(Road* road);
    void DeregisterRoad(Road* road);
    // Despawns every live road of the list, as a clean-up does, and takes them off the road lists in one pass
    // at the end rather than one search each; whether any was live.
    bool DespawnRoads(const std::vector<platform::Ref<Road>>& roads);
    void RegisterVehicle(Vehicle* vehicle);
    void DeregisterVehicle(Vehicle* vehicle);
    void RegisterGizmo(Gizmo* gizmo);
    void DeregisterGizmo(Gizmo* gizmo);

    // The per-tile arrays and the A* cell types.
    void UpdateTiles(Building* building);
    void UpdateTiles(Road* road, bool active);
    void UpdateTiles(Vehicle* vehicle, Vector2i oldTilePos, Vector2i newTilePos);
    void UpdateTiles(Gizmo* gizmo, Road* oldRoad, Road* newRoad);

    // Building queries.
    const BuildingList& AllBuildings() const { return m_allBuildings; }
    const BuildingList& CommuteBuildings() const { return m_commuteBuildings; }
    const BuildingList& GetBuildings(EntityType entityType) const;
    const BuildingList& GetBuildings(WRPType wrpType) const;
    Building* GetBuilding(Vector2i tilePos) const;
    Building* GetBuilding(platform::Vector3 worldPos) const {
        return GetBuilding(WorldPosToTilePosUnclamped(worldPos));
    }
    Building* GetBuilding(int64_t spawnId) const;
    int GetBuildingCount() const { return static_cast<int>(m_allBuildings.size()); }
    int GetBuildingCount(EntityType entityType) const {
        return static_cast<int>(GetBuildings(entityType).size());
    }
    int GetBuildingCount(WRPType wrpType) const { return static_cast<int>(GetBuildings(wrpType).size()); }
    int GetCommuteBuildingCount() const { return static_cast<int>(m_commuteBuildings.size()); }

    // Road queries.
    const RoadList& AllRoads() const { return m_allRoads; }
    // Increases whenever a tile gains or loses its road.
    std::uint64_t RoadTilesVersion() const { return m_roadTilesVersion; }
    const RoadList& RoadsInPlayGrid() const { return m_roadsInPlayGrid; }
    // Increases whenever what the economy reads of the play-grid roads may have changed: a road joins or
    // leaves the list, is destroyed, or changes its damage or construction. Roads report their own changes.
    std::uint64_t RoadStateStamp() const { return m_roadStateStamp; }
    void NoteRoadStateChanged() { ++m_roadStateStamp; }
    Road* GetRoad(Vector2i tilePos) const;
    Road* GetRoad(platform::Vector3 worldPos) const { return GetRoad(WorldPosToTilePosUnclamped(worldPos)); }

    // Vehicle and road-prop queries.
    const VehicleList& AllVehicles() const { return m_allVehicles; }
    const VehicleList& GetVehicles(EntityType entityType) const;
    const VehicleList& GetVehicles(Vector2i tilePos) const;
    Vehicle* GetVehicle(int64_t spawnId) const;
    const GizmoList& GetGizmos(EntityType entityType) const;
    Gizmo* GetGizmo(Vector2i tilePos) const;
    Gizmo* GetGizmo(int64_t spawnId) const;

    // Road refresh: requests are coalesced into one refresh in the late step.
    void RequestRoadRefresh() { m_requestRefreshRoads = true; }
    bool IsRoadRefreshRequested() const { return m_requestRefreshRoads; }
    void RefreshAllRoads();
    void RefreshRoadModelsAndConnections();
    void ShowBuildingDisconnectedAlert();
    const BuildingList& ChangedBuildings() const { return m_changedBuildings; }

    // Path requests on the game grid. Each returns the one shared result list (full-grid tiles, start
    // first), which the next request clears and refills.
    std::vector<Vector2i>& GeneratePathAlongRoad(Vector2i startTilePos, Vector2i endTilePos);
    std::vector<Vector2i>& GeneratePathToEntranceGate(Vector2i startTilePos);
    // The same for many starts over one flood of the network: FloodFromGate once, then a path per start
    // until the grid changes. Each is a shortest way, as the search finds, though where several are
    // equally short it may take another of them.
    void FloodFromGate();
    std::vector<Vector2i>& FloodedPathToEntranceGate(Vector2i startTilePos);
    std::vector<Vector2i>& GeneratePathToCreateRoad(Vector2i startTilePos, Vector2i endTilePos);
    // Whether a drive from the tile over finished roads reaches the entrance gate, as a path request to the
    // gate would find; one flood of the network per call.
    bool ReachesGate(Vector2i tilePos);
    // Road construction state of the A* grid.
    void ShowTileGrid() { m_AStar.StartRoadConstruction(); }
    void HideTileGrid() { m_AStar.FinishRoadConstruction(); }
    AStar& GetAStar() { return m_AStar; }
    const AStar& GetAStar() const { return m_AStar; }

    // Building searches.
    Building* FindCommuteBuildingWithFreeCarPark(WRPType wrpType) const;
    std::vector<Building*> FindResourceBuildings(ResourceType resource) const;
    Building* GetFirstUnoccupiedCommuteBuilding() const;
    int GetTotalDriveways(WRPType wrpType) const;
    bool HasEnoughDrivewaysForPopulation() const;
    Road* GetRandomRoadPiece(RoadPick pick) const;

    // Vehicle queries and commands.
    const VehicleList& GetVehiclesInRange(Vector2i tilePos, int range) const;
    void BoostVehiclesInUpgradeRange(Vector2i tilePos);
    int GetVehicleCount() const { return static_cast<int>(m_allVehicles.size()); }
    int GetVehicleCount(EntityType entityType) const {
        return static_cast<int>(GetVehicles(entityType).size());
    }
    int GetVehicleCount(Vehicle::DriveType driveType) const;
    int GetVehicleCount(EntityType entityType, Vehicle::DriveType driveType) const;
    int GetCityPopulation() const { return GetVehicleCount(Vehicle::DriveType::Commute); }
    int GetCityAndQueuePopulation() const;
    int GetAutoDeliveryVehicleCount() const { return GetVehicleCount(Vehicle::DriveType::AutoDelivery); }
    int GetRewardDeliveryVehicleCount() const { return GetVehicleCount(Vehicle::DriveType::RewardDelivery); }
    std::vector<Vehicle*> GetAllCommuteVehicles() const;
    Vehicle* GetFirstCommuteVehicle() const;
    Vehicle* GetFirstVehicleOfType(EntityType entityType) const;
    bool IsCitizenOnMap(EntityType entityType) const;
    float CalculateOverallVehicleHappiness() const;
    void StartPathAllCommuteVehicles();
    void AssignVehiclesToBuildings(bool restored);
    void DespawnAllVehiclesOfType(EntityType entityType);
    void DespawnAllVehicles();

    // Footprint placement. The overlap lists are cleared and filled when given.
    bool IsVacantForBuilding(FootprintBounds bounds, Vector2i tilePos, Vector2i tileSize,
                             const Building* checkBuilding, BuildingList* overlapBuildings,
                             RoadList* overlapRoads, FootprintOverlay overlay);
    // Appends every bottom-left tile of the play grid where the footprint fits; the list is not cleared.
    void FindAllVacantTilePositionsInPlayGrid(const Building* building, std::vector<Vector2i>& tilePosList,
                                              Vector2i tileSize);
    void SetBuildingGrid(const Building* building, int x, int y, bool tileAvailable, bool allTilesAvailable);
    const std::vector<TileAvailability>& TileAvailabilities() const { return m_tileAvailibility; }

    // Saving, restoring and resetting.
    Snapshot TakeSnapshot() const;
    // Null does nothing.
    void Restore(const Snapshot* data);
    void Reset();
    // While Reset despawns the world: buildings go without the road clean-up, supply updates and finish
    // steps a player's lift or removal needs (nothing of the old world is saved after the unload's save).
    bool IsUnloading() const { return m_unloading; }
    // Runs the finish step of every lift or drop still animating.
    void CompleteLiftDrops();
    // Ends every supercharge under way with its roll.
    void FinishSupercharges();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void CreateMissingRoots();
    void SetUpGroundPlanes();
    void InitCollections();
    void ApplyModels();
    void UpdateGroundVisibility();
    void DrawGridOutlines() const;
    void RestoreBuildings(const std::vector<BuildingRecord>& records, std::unordered_set<int64_t>& used);
    void RestoreRoads(const std::vector<RoadRecord>& records, std::unordered_set<int64_t>& used);
    void RestoreVehicles(const std::vector<VehicleRecord>& records, std::unordered_set<int64_t>& used);
    void RestoreGizmos(const std::vector<GizmoRecord>& records, std::unordered_set<int64_t>& used);
    std::unordered_set<int64_t> SpawnIdsInUse() const;
    static bool AcceptSpawnId(int64_t spawnId, const EntityLabel& label, std::unordered_set<int64_t>& used);
    std::vector<Vector2i>& ConvertPathToTiles();
    void ReportDrivableTilesWithoutRoad() const;
    int TileIndex(Vector2i tilePos) const { return tilePos.y * m_fullGridSize.x + tilePos.x; }
    platform::Transform* BuildingParent(EntityType entityType) const;
    void RemoveDeferredRoads();

    platform::Vector3 m_fullGridCentrePos;
    Vector2i m_fullGridBottomLeftTile;
    platform::Vector3 m_fullGridBottomLeftPos;
    platform::Vector3 m_gameGridCentrePos;
    Vector2i m_gameGridBottomLeftTile;
    platform::Vector3 m_gameGridBottomLeftPos;
    platform::Vector3 m_playGridCentrePos;
    Vector2i m_playGridBottomLeftTile;
    platform::Vector3 m_playGridBottomLeftPos;
    Vector2i m_gateTilePos;
    AStarTile* m_gateAStarTile = nullptr;

    BuildingList m_allBuildings;
    BuildingList m_commuteBuildings;
    BuildingList m_buildingsByTile;
    EntityTypeDictionary<BuildingList> m_buildingsByEntityType;
    WRPTypeDictionary<BuildingList> m_buildingsByWRPType;
    std::unordered_map<int64_t, platform::Ref<Building>> m_buildingsBySpawnId;
    RoadList m_allRoads;
    RoadList m_roadsInPlayGrid;
    std::uint64_t m_roadTilesVersion = 1;
    std::uint64_t m_roadStateStamp = 1;
    bool m_unloading = false;
    // While DespawnRoads runs: the roads it despawned, each with whether it stood in the play grid.
    bool m_deferRoadRemovals = false;
    std::vector<std::pair<const Road*, bool>> m_deferredRoadRemovals;
    RoadList m_roadsByTile;
    VehicleList m_allVehicles;
    std::vector<VehicleList> m_vehiclesByTile;
    EntityTypeDictionary<VehicleList> m_vehiclesByEntityType;
    std::unordered_map<int64_t, platform::Ref<Vehicle>> m_vehiclesBySpawnId;
    VehicleList m_emptyVehicleList;
    GizmoList m_gizmosByTile;
    EntityTypeDictionary<GizmoList> m_gizmosByEntityType;
    std::unordered_map<int64_t, platform::Ref<Gizmo>> m_gizmosBySpawnId;

    AStar m_AStar;
    GateReach m_gateReach;
    bool m_requestRefreshRoads = false;
    int64_t m_nextSpawnId = 0;
    std::vector<TileAvailability> m_tileAvailibility;
    BuildingList m_changedBuildings;
    float m_nextAllowedTime = 0.0f;
};
