/*
 * Finds the sides of a placed building that have car park slots and handles the road tiles just
 * outside them. DrivewayEdges picks the sides and DrivewayEdgeTiles turns each into map tiles,
 * allowing for the building's rotation. On top of these, the other methods lay the missing road,
 * mark the road that is in use, and join each side to the city. They all read and change the roads
 * through m_map, so each step sees the road laid by the one before.
 */
#include "buildings/Building.h"
#include "map/Map.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The driveway roads of a building: the road tiles along the sides of its footprint that carry bays. Roads
// are laid only on play-grid tiles, so nothing automatic lands where the player cannot remove it.

namespace {

// Directions are in the building's own frame, where front is +z; DrivewayEdgeTiles turns them to
// the world.
platform::Vector3 LocalDirection(Edge edge) {
    switch (edge) {
    case Edge::Front:
        return {0.0f, 0.0f, 1.0f};
    case Edge::Back:
        return {0.0f, 0.0f, -1.0f};
    case Edge::Left:
        return {-1.0f, 0.0f, 0.0f};
    case Edge::Right:
        return {1.0f, 0.0f, 0.0f};
    }
    return {0.0f, 0.0f, 1.0f};
}

} // namespace

std::vector<Edge> Building::DrivewayEdges() const {
    std::vector<Edge> edges;
    // Without level data there are no driveway sides, so the methods that loop over them do
    // nothing.
    if (m_buildingLevel == nullptr) {
        return edges;
    }
    const BuildingLevel::CarParks& parks = m_buildingLevel->m_carParks;
    if (!parks.m_slotsAlongFrontEdge.empty()) {
        edges.push_back(Edge::Front);
    }
    if (!parks.m_slotsAlongBackEdge.empty()) {
        edges.push_back(Edge::Back);
    }
    if (!parks.m_slotsAlongLeftEdge.empty()) {
        edges.push_back(Edge::Left);
    }
    if (!parks.m_slotsAlongRightEdge.empty()) {
        edges.push_back(Edge::Right);
    }
    return edges;
}

void Building::DrivewayEdgeTiles(Edge edge, std::vector<Vector2i>& tiles) const {
    tiles.clear();
    const platform::Vector3 world = GetTransform()->Rotation() * LocalDirection(edge);
    // A rotated unit vector can come out as 0.99999, which a bare cast would cut to 0, so it is
    // rounded first. World z maps to the tile grid's y.
    const int dx = static_cast<int>(std::nearbyint(world.x));
    const int dy = static_cast<int>(std::nearbyint(world.z));
    const Vector2i low = m_tilePos;
    // The last tile inside the footprint. At position (4, 6) with size (3, 2) it is (6, 7), so the
    // side facing +y is x 4 to 6 at y 8, and the side facing -x is y 6 to 7 at x 3. Corner tiles
    // belong to no side. The size has to be the one along the map's axes, since it is not turned
    // here.
    const Vector2i high = m_tilePos + m_tileSize - Vector2i{1, 1};
    if (dy != 0) {
        const int y = dy > 0 ? high.y + 1 : low.y - 1;
        for (int x = low.x; x <= high.x; ++x) {
            tiles.push_back({x, y});
        }
        return;
    }
    const int x = dx > 0 ? high.x + 1 : low.x - 1;
    for (int y = low.y; y <= high.y; ++y) {
        tiles.push_back({x, y});
    }
}

int Building::LayDrivewayRoads(int& edgesWithRoad, int& drivewayEdges) {
    edgesWithRoad = 0;
    drivewayEdges = 0;
    int laid = 0;
    std::vector<Vector2i> tiles;
    for (Edge edge : DrivewayEdges()) {
        ++drivewayEdges;
        DrivewayEdgeTiles(edge, tiles);
        bool full = true;
        for (Vector2i tile : tiles) {
            // Blocked tiles and those outside the play grid are skipped, while the rest of the
            // side is still laid.
            if (!m_map->IsRoad(tile) && m_map->IsInPlayGrid(tile) && m_map->IsVacant(tile)) {
                Road::Spawn(tile);
                ++laid;
            }
            // Tested after the spawn, so road laid just now counts. Existing road counts even
            // outside the play grid.
            full = full && m_map->IsRoad(tile);
        }
        edgesWithRoad += full ? 1 : 0;
    }
    return laid;
}

void Building::MarkDrivewayRoads() {
    std::vector<Vector2i> tiles;
    for (Edge edge : DrivewayEdges()) {
        DrivewayEdgeTiles(edge, tiles);
        for (Vector2i tile : tiles) {
            Road* road = m_map->GetRoad(tile);
            if (road == nullptr) {
                continue;
            }
            // Marks are only set here, never cleared. The route to the entrance gate is marked
            // too, because the driveway would be cut off if only its own tiles were kept.
            road->TempWorkData = true;
            for (Vector2i onPath : m_map->GeneratePathToEntranceGate(tile)) {
                if (Road* pathRoad = m_map->GetRoad(onPath)) {
                    pathRoad->TempWorkData = true;
                }
            }
        }
    }
}

namespace {

// The city road of the play grid nearest the tile; Invalid when there is none.
Vector2i NearestCityRoad(const Map& map, Vector2i from) {
    Vector2i best = Invalid::TilePos;
    int bestDistance = std::numeric_limits<int>::max();
    for (const platform::Ref<Road>& road : map.RoadsInPlayGrid()) {
        const Road* live = road.Get();
        if (live == nullptr || !live->IsCityRoad) {
            continue;
        }
        // Squared distances order the same as real ones and stay whole numbers. On a tie the road
        // found first is kept.
        const int distance = (live->TilePos() - from).SqrMagnitude();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = live->TilePos();
        }
    }
    return best;
}

} // namespace

bool Building::ConnectDrivewaysToCity(int& made, int& needed) {
    made = 0;
    needed = 0;
    std::vector<Vector2i> tiles;
    for (Edge edge : DrivewayEdges()) {
        DrivewayEdgeTiles(edge, tiles);
        // The side's first tile stands for the whole side: if it already carries a city road, the
        // side needs no connection.
        if (tiles.empty() ||
            (m_map->GetRoad(tiles.front()) != nullptr && m_map->GetRoad(tiles.front())->IsCityRoad)) {
            continue;
        }
        // Counted before the attempt, so a side without a target or a usable path leaves made
        // below needed and the result false.
        ++needed;
        const Vector2i target = NearestCityRoad(*m_map, tiles.front());
        if (target == Invalid::TilePos) {
            continue;
        }
        const std::vector<Vector2i> path = m_map->GeneratePathToCreateRoad(tiles.front(), target);
        // all_of is true for an empty range, so a missing path has to be ruled out separately.
        // Tiles outside the play grid are accepted only where road already exists, since no new
        // road may be laid there.
        const bool inPlayGrid = !path.empty() && std::all_of(path.begin(), path.end(), [this](Vector2i tile) {
            return m_map->IsInPlayGrid(tile) || m_map->IsRoad(tile);
        });
        if (!inPlayGrid) {
            continue;
        }
        for (Vector2i tile : path) {
            if (!m_map->IsRoad(tile)) {
                Road::Spawn(tile);
            }
        }
        ++made;
        // Refreshed inside the loop, before the next side is tested and looks for its nearest city
        // road.
        m_map->RefreshRoadModelsAndConnections();
    }
    if (needed > 0) {
        UpdateConnectionStatus();
    }
    // False also when no side needed a connection; needed tells that case from a failure.
    return needed > 0 && made == needed;
}
