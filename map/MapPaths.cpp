/*
 * Finds tile paths along roads and to the gate, and refreshes which roads and buildings count as
 * connected to the city. Path results land in one shared buffer, m_AStar.TilePath, and callers get
 * a reference to it, so a later path call overwrites an earlier result. Gate questions are
 * answered from m_gateReach, computed once from the gate and then asked about many tiles.
 * RefreshAllRoads brings this together: roads first, then the buildings that depend on them, then
 * supply and demand, the alert, listeners and the save mark.
 */
#include "buildings/Building.h"
#include "map/Map.h"
#include "map/MapServices.h"
#include "map/Road.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/text/Format.h"

#include <string>
#include <vector>

namespace {

bool IsCommuteDrivable(const AStarTile& tile) {
    return tile.IsAvailableForCommuteDriving();
}

bool IsFreeForRoad(const AStarTile& tile) {
    return tile.IsAvailableForRoadPlacement();
}

} // namespace

// Rewrites the shared path in place from search-grid to map coordinates, so it must run once per
// search; a second pass would convert positions that are already map tiles.
std::vector<Vector2i>& Map::ConvertPathToTiles() {
    for (Vector2i& tile : m_AStar.TilePath) {
        tile = AStarPosToTilePos(tile);
    }
    return m_AStar.TilePath;
}

std::vector<Vector2i>& Map::GeneratePathAlongRoad(Vector2i startTilePos, Vector2i endTilePos) {
    std::vector<Vector2i>& path = m_AStar.TilePath;
    if (startTilePos == endTilePos) {
        path.clear();
        if (IsRoad(startTilePos)) {
            path.push_back(startTilePos);
        } else {
            platform::Log::Error(platform::Format(
                "pathfinding failed - startTilePos = endTilePos = {0}, not a road piece", startTilePos));
        }
        // Returns without ConvertPathToTiles because the pushed tile is already in map
        // coordinates.
        return path;
    }
    AStarTile* start = GetAStarTile(startTilePos);
    AStarTile* end = GetAStarTile(endTilePos);
    if (start == nullptr || end == nullptr) {
        // Clearing first keeps the previous search's path from being returned as this one's
        // result.
        path.clear();
        platform::Log::Error(
            platform::Format("pathfinding failed - startTilePos {0} and/or endTilePos {1} outside game grid",
                             startTilePos, endTilePos));
        return path;
    }
    m_AStar.PathFind(start, end, &IsCommuteDrivable);
    return ConvertPathToTiles();
}

std::vector<Vector2i>& Map::GeneratePathToEntranceGate(Vector2i startTilePos) {
    m_AStar.PathFind(GetAStarTile(startTilePos), m_gateAStarTile, &IsCommuteDrivable);
    return ConvertPathToTiles();
}

std::vector<Vector2i>& Map::GeneratePathToCreateRoad(Vector2i startTilePos, Vector2i endTilePos) {
    m_AStar.PathFind(GetAStarTile(startTilePos), GetAStarTile(endTilePos), &IsFreeForRoad);
    return ConvertPathToTiles();
}

void Map::FloodFromGate() {
    m_gateReach.Compute(m_AStar, m_gateAStarTile);
}

// Unlike ReachesGate, this does not compute the flood itself, so it relies on an earlier
// FloodFromGate or other Compute call and reflects the roads as they were then.
std::vector<Vector2i>& Map::FloodedPathToEntranceGate(Vector2i startTilePos) {
    m_gateReach.PathToGate(GetAStarTile(startTilePos), m_AStar.TilePath);
    return ConvertPathToTiles();
}

bool Map::ReachesGate(Vector2i tilePos) {
    m_gateReach.Compute(m_AStar, m_gateAStarTile);
    return m_gateReach.ReachesGate(GetAStarTile(tilePos));
}

void Map::RefreshAllRoads() {
    platform::Log::Info("RefreshAllRoads " + std::to_string(platform::Time::FrameCount()));
    // Cleared before the work starts, so a request raised during the refresh is not wiped at the
    // end.
    m_requestRefreshRoads = false;
    RefreshRoadModelsAndConnections();

    m_changedBuildings.clear();
    bool anyDisconnected = false;
    // The loop walks a copy, so changes to m_commuteBuildings during the status updates cannot
    // invalidate it.
    const BuildingList commuteBuildings = m_commuteBuildings;
    for (const platform::Ref<Building>& ref : commuteBuildings) {
        Building* building = ref.Get();
        if (building == nullptr || !building->UpdateConnectionStatus()) {
            continue;
        }
        m_changedBuildings.emplace_back(building);
        // Buildings whose update returned false were skipped above, so one that merely stays
        // disconnected does not raise the alert again.
        anyDisconnected = anyDisconnected || !building->IsConnectedToCity;
    }
    // While a session loads, the connection updates above still happen, but the demand update,
    // alert, event and save mark are skipped.
    if (MapServices::IsSessionLoading()) {
        return;
    }
    if (!m_changedBuildings.empty()) {
        MapServices::UpdateSupplyAndDemand(false);
        for (const platform::Ref<Building>& building : m_changedBuildings) {
            if (building != nullptr) {
                building->UpdateCommuteTargetStatus();
            }
        }
        if (anyDisconnected) {
            ShowBuildingDisconnectedAlert();
        }
    }
    if (OnRoadsRefreshed.Count() > 0) {
        OnRoadsRefreshed.Raise();
    }
    MapServices::MarkSavePending();
}

// One flood from the gate stands in for a path search per road; the flags come out as the searches would
// leave them.
void Map::RefreshRoadModelsAndConnections() {
    for (const platform::Ref<Road>& road : m_roadsInPlayGrid) {
        if (road != nullptr) {
            road->IsCityRoad = false;
        }
    }
    m_gateReach.Compute(m_AStar, m_gateAStarTile);
    ReportDrivableTilesWithoutRoad();
    bool anyConnected = false;
    const RoadList roads = m_allRoads;
    for (const platform::Ref<Road>& road : roads) {
        if (road == nullptr) {
            continue;
        }
        // A road counts here if this refresh switches its flag on. Roads missing from
        // m_roadsInPlayGrid were not reset above, so an old true flag on them is no sign of a
        // connection now.
        const bool wasCityRoad = road->IsCityRoad;
        road->RefreshRoad(m_gateReach);
        anyConnected = anyConnected || (!wasCityRoad && road->IsCityRoad);
    }
    // Every path to the gate ends on the gate's tile, so a road there is connected once any road is.
    if (anyConnected) {
        if (Road* gateRoad = GetRoad(m_gateTilePos)) {
            gateRoad->IsCityRoad = true;
        }
    }
}

void Map::ReportDrivableTilesWithoutRoad() const {
    for (Vector2i cell : m_gateReach.ReachedCells()) {
        const Vector2i tile = AStarPosToTilePos(cell);
        if (!IsRoad(tile)) {
            platform::Log::Error(
                platform::Format("drivable tile {0} on the way to the gate holds no road", tile));
        }
    }
}

void Map::ShowBuildingDisconnectedAlert() {
    const float now = platform::Time::ScaledTime();
    // Alerts inside the waiting time are dropped, not queued: one shown at time 100 sets the limit
    // to 107, so a call at 106 does nothing and one at 107 shows again.
    if (now < m_nextAllowedTime) {
        return;
    }
    MapServices::QueueAdvisorWarning(
        "One of your buildings isn't connected to the rest of your town! Make sure "
        "roads are connected so citizens can access buildings.",
        5.0f);
    m_nextAllowedTime = now + 7.0f;
}
