/*
 * Works on one side of a building as a walk of tiles, given by a start point and a step in the
 * building's own space. TileAt turns a walk index into a map tile using the building's current
 * transform, and the status, laying and marking methods go through it. RefreshStatus has to run
 * before CreateRoadForCityConnection, which relies on its two flags. The methods that lay road do
 * not update those flags, so they need another refresh afterwards. Roads laid in a failed attempt
 * are held in a list so that they can be taken away again.
 */
#include "buildings/BuildingEdge.h"

#include "map/AStar.h"
#include "map/Map.h"
#include "map/Road.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Transform.h"

#include <limits>
#include <vector>

namespace {

// An existing road does not make a tile unfree here; callers check for road separately.
bool IsPlayGridTileFree(const Map& map, Vector2i tilePos) {
    return map.IsInPlayGrid(tilePos) && map.GetBuilding(tilePos) == nullptr;
}

// A connection may run over any existing road, but new road only on free play-grid tiles.
bool IsFreeForConnection(const AStarTile& tile) {
    if (!tile.IsAvailableForRoadPlacement()) {
        return false;
    }
    // The path search takes this as a plain function with no captured state, so the map comes from
    // its instance. Without a map only tiles that already have road pass.
    const Map* map = Map::Instance;
    return tile.m_roadType != AStarTile::RoadType::None ||
           (map != nullptr && map->IsInPlayGrid(map->AStarPosToTilePos(tile.m_pos)));
}

void DespawnAll(std::vector<platform::Ref<Road>>& roads) {
    for (const platform::Ref<Road>& ref : roads) {
        // The list holds references, so a road that has gone in the meantime is skipped.
        if (Road* road = ref.Get()) {
            road->Despawn();
        }
    }
    roads.clear();
}

} // namespace

BuildingEdge::BuildingEdge(platform::Transform* building, Edge edge, platform::Vector3 localPos,
                           platform::Vector3 localStep, int numTiles, bool isDrivewayEdge)
    : m_building(building), m_edge(edge), m_localPos(localPos), m_localStep(localStep), m_numTiles(numTiles),
      m_isDrivewayEdge(isDrivewayEdge) {}

BuildingEdge BuildingEdge::ForSide(platform::Transform* building, Vector2i tileSize, float unit, Edge edge,
                                   bool isDrivewayEdge) {
    // Half a tile; b and c are half the footprint's width and depth. For 3 by 2 tiles and unit 1,
    // a is 0.5, b 1.5 and c 1, so the front starts at (1, 0, 1.5) and steps to x 0 and -1. One
    // step more is x -2, the corner that MarkRoadsAlongEdge includes.
    const float a = unit * 0.5f;
    const float b = a * static_cast<float>(tileSize.x);
    const float c = a * static_cast<float>(tileSize.y);
    switch (edge) {
    case Edge::Front:
        return {building, edge, {b - a, 0.0f, c + a}, {-1.0f, 0.0f, 0.0f}, tileSize.x, isDrivewayEdge};
    case Edge::Back:
        return {building, edge, {a - b, 0.0f, -c - a}, {1.0f, 0.0f, 0.0f}, tileSize.x, isDrivewayEdge};
    case Edge::Left:
        return {building, edge, {-b - a, 0.0f, c - a}, {0.0f, 0.0f, -1.0f}, tileSize.y, isDrivewayEdge};
    case Edge::Right:
        break;
    }
    // The right side is returned after the switch, so every path returns a value.
    return {building, Edge::Right, {b + a, 0.0f, a - c}, {0.0f, 0.0f, 1.0f}, tileSize.y, isDrivewayEdge};
}

platform::Vector3 BuildingEdge::WorldPointOf(platform::Vector3 localPoint) const {
    const platform::Transform* building = m_building.Get();
    return building != nullptr ? building->TransformPoint(localPoint) : localPoint;
}

// The local step is one tile long whatever the unit size, so the rounded result can be added
// straight to tile positions. Rounding removes the small errors of a turned transform.
Vector2i BuildingEdge::WorldStep() const {
    const platform::Transform* building = m_building.Get();
    const platform::Vector3 d = building != nullptr ? building->TransformDirection(m_localStep) : m_localStep;
    return {platform::Mathf::RoundToInt(d.x), platform::Mathf::RoundToInt(d.z)};
}

Vector2i BuildingEdge::TileAt(int index) const {
    const Map* map = Map::Instance;
    if (map == nullptr) {
        return Invalid::TilePos;
    }
    // Unclamped, because a side at the map's border can start outside the map, and clamping would
    // move it onto another tile.
    const Vector2i first = map->WorldPosToTilePosUnclamped(WorldPointOf(m_localPos));
    const Vector2i step = WorldStep();
    return {first.x + step.x * index, first.y + step.y * index};
}

void BuildingEdge::RefreshStatus() {
    // Reset before the early return, so a side that is no driveway, or has no map, reads false for
    // both.
    m_isFullRoadAlongEdge = false;
    m_isFullRoadConnected = false;
    const Map* map = Map::Instance;
    if (!m_isDrivewayEdge || map == nullptr) {
        return;
    }
    m_isFullRoadAlongEdge = true;
    m_isFullRoadConnected = true;
    for (int j = 0; j < m_numTiles; ++j) {
        const Road* road = map->GetRoad(TileAt(j));
        // One missing tile settles both answers, since a side cannot be fully connected without
        // being complete.
        if (road == nullptr) {
            m_isFullRoadAlongEdge = false;
            m_isFullRoadConnected = false;
            return;
        }
        m_isFullRoadConnected = m_isFullRoadConnected && road->IsCityRoad;
    }
}

bool BuildingEdge::CreateRoadAlongEdge(bool allOrNothing) {
    Map* map = Map::Instance;
    if (map == nullptr) {
        return false;
    }
    bool ok = true;
    std::vector<Vector2i> tiles;
    // The whole side is examined before anything is laid, so with allOrNothing a blocked tile ends
    // the call with the map untouched. Free tiles that already have road count as good and are not
    // laid twice.
    for (int j = 0; j < m_numTiles; ++j) {
        const Vector2i tile = TileAt(j);
        if (!IsPlayGridTileFree(*map, tile)) {
            if (allOrNothing) {
                return false;
            }
            ok = false;
        } else if (!map->IsRoad(tile)) {
            tiles.push_back(tile);
        }
    }
    std::vector<platform::Ref<Road>> spawned;
    for (const Vector2i tile : tiles) {
        // Access is asked just before each spawn, so a refusal can come after some road is down.
        // With allOrNothing that road is removed; otherwise the remaining tiles are still tried.
        if (map->IsRoadAccessible(tile)) {
            spawned.emplace_back(Road::Spawn(tile));
            continue;
        }
        ok = false;
        if (allOrNothing) {
            DespawnAll(spawned);
            return false;
        }
    }
    return ok;
}

void BuildingEdge::MarkRoadsAlongEdge() const {
    const Map* map = Map::Instance;
    if (map == nullptr) {
        return;
    }
    for (int j = 0; j <= m_numTiles; ++j) {
        if (Road* road = map->GetRoad(TileAt(j))) {
            road->TempWorkData = true;
        }
    }
}

bool BuildingEdge::CreateRoadForCityConnection() {
    Map* map = Map::Instance;
    // Both flags start false, so without an earlier RefreshStatus this returns false at once.
    if (map == nullptr || !m_isFullRoadAlongEdge || m_isFullRoadConnected) {
        return false;
    }
    const platform::Vector3 first = WorldPointOf(m_localPos);
    const Vector2i stepTiles = WorldStep();
    // Distances are measured in world space, so the tile step is scaled by the unit size: a step
    // of (-1, 0) with unit 2 becomes (-2, 0, 0).
    const platform::Vector3 step{static_cast<float>(stepTiles.x) * map->m_unitSize, 0.0f,
                                 static_cast<float>(stepTiles.y) * map->m_unitSize};
    float best = std::numeric_limits<float>::infinity();
    platform::Vector3 bestPoint;
    Vector2i goal = Invalid::TilePos;
    // Every tile of the side is compared with every city road, and the closest pair gives the
    // start and goal of the path. On equal distances the first pair found stays.
    for (int j = 0; j < m_numTiles; ++j) {
        const platform::Vector3 point = first + step * static_cast<float>(j);
        for (const platform::Ref<Road>& ref : map->AllRoads()) {
            const Road* road = ref.Get();
            if (road == nullptr || !road->IsCityRoad) {
                continue;
            }
            const float distance = (road->WorldPos() - point).SqrMagnitude();
            if (distance < best) {
                best = distance;
                bestPoint = point;
                goal = road->TilePos();
            }
        }
    }
    if (goal == Invalid::TilePos) {
        return false;
    }
    AStar& aStar = map->GetAStar();
    const Vector2i start = map->WorldPosToTilePosUnclamped(bestPoint);
    if (!aStar.PathFind(map->GetAStarTile(start), map->GetAStarTile(goal), &IsFreeForConnection) ||
        aStar.TilePath.empty()) {
        return false;
    }
    std::vector<Vector2i> path;
    // The search works in its own coordinates, so its result is converted to map tiles before any
    // road is laid.
    path.reserve(aStar.TilePath.size());
    for (const Vector2i aStarPos : aStar.TilePath) {
        path.push_back(map->AStarPosToTilePos(aStarPos));
    }
    std::vector<platform::Ref<Road>> spawned;
    for (const Vector2i tile : path) {
        if (map->IsRoad(tile)) {
            continue;
        }
        // The search filter does not look for buildings, so each tile needing new road is checked
        // again here. A failure removes only what this call laid; road that was there before is
        // not in the list.
        if (!map->IsRoadAccessible(tile) || !IsPlayGridTileFree(*map, tile)) {
            DespawnAll(spawned);
            return false;
        }
        spawned.emplace_back(Road::Spawn(tile));
    }
    return true;
}
