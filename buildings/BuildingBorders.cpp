/*
 * Works out the rings of tiles in and around a building's footprint and answers distance and
 * neighbour questions from them. PopulateBorder fills the member lists from m_tilePos and
 * m_tileSize, and the query methods only read those lists, so it has to run again after either
 * value changes. With an empty inner border the adjacency tests return false and the distances
 * return the largest int.
 */
#include "buildings/Building.h"
#include "map/Map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

void AddOnce(std::vector<Vector2i>& tiles, Vector2i tile) {
    if (std::find(tiles.begin(), tiles.end(), tile) == tiles.end()) {
        tiles.push_back(tile);
    }
}

// Appends `count` tiles from `from` in steps of `step`; the last one is the run's corner.
void AddRun(std::vector<Vector2i>& outer, std::vector<Vector2i>& noCorners, Vector2i from, Vector2i step,
            int count) {
    for (int i = 0; i < count; ++i) {
        const Vector2i tile = from + step * i;
        outer.push_back(tile);
        if (i + 1 < count) {
            noCorners.push_back(tile);
        }
    }
}

int FlooredDistance(int sqrDistance) {
    return static_cast<int>(std::floor(std::sqrt(static_cast<float>(sqrDistance))));
}

} // namespace

void Building::PopulateBorder() {
    m_innerBorder.clear();
    m_outerBorder.clear();
    m_outerBorderNoCorners.clear();
    if (m_tileSize.x <= 0 || m_tileSize.y <= 0) {
        return;
    }
    // The object stands at the footprint's centre, so its tile block starts at m_tilePos.
    const Vector2i low = m_tilePos;
    const Vector2i high = low + m_tileSize - Vector2i{1, 1};
    // The four walks share their corner tiles, and in a footprint one tile wide whole sides
    // coincide. AddOnce keeps each tile single while preserving the walking order.
    for (int x = high.x; x >= low.x; --x) {
        AddOnce(m_innerBorder, {x, high.y});
    }
    for (int y = high.y; y >= low.y; --y) {
        AddOnce(m_innerBorder, {low.x, y});
    }
    for (int x = low.x; x <= high.x; ++x) {
        AddOnce(m_innerBorder, {x, low.y});
    }
    for (int y = low.y; y <= high.y; ++y) {
        AddOnce(m_innerBorder, {high.x, y});
    }
    // Each run starts beside the footprint and ends on the corner, hence the extra tile. A 2x3
    // block at (0,0) has high (1,2), so the first run is (1,3), (0,3), (-1,3), and only the corner
    // (-1,3) is left out of the second list. The full ring has 14 tiles, the other 10.
    AddRun(m_outerBorder, m_outerBorderNoCorners, {high.x, high.y + 1}, {-1, 0}, m_tileSize.x + 1);
    AddRun(m_outerBorder, m_outerBorderNoCorners, {low.x - 1, high.y}, {0, -1}, m_tileSize.y + 1);
    AddRun(m_outerBorder, m_outerBorderNoCorners, {low.x, low.y - 1}, {1, 0}, m_tileSize.x + 1);
    AddRun(m_outerBorder, m_outerBorderNoCorners, {high.x + 1, low.y}, {0, 1}, m_tileSize.y + 1);
}

bool Building::AdjacentToBuilding(Vector2i tile) const {
    return std::any_of(m_innerBorder.begin(), m_innerBorder.end(), [tile](Vector2i inner) {
        return std::abs(inner.x - tile.x) + std::abs(inner.y - tile.y) == 1;
    });
}

bool Building::BuildingAdjacentToBuilding(const Building& other) const {
    for (Vector2i theirs : other.m_innerBorder) {
        for (Vector2i ours : m_innerBorder) {
            const int dx = std::abs(theirs.x - ours.x);
            const int dy = std::abs(theirs.y - ours.y);
            // Offsets (2,0), (1,1) and (2,1) pass, so a gap of one tile still counts as adjacent,
            // while (3,0) and (2,2) fail.
            if (dx + dy < 4 && dx != 3 && dy != 3) {
                return true;
            }
        }
    }
    return false;
}

int Building::GetTileDistanceFromEdge(Vector2i tile) const {
    int best = std::numeric_limits<int>::max();
    for (Vector2i inner : m_innerBorder) {
        best = std::min(best, (inner - tile).SqrMagnitude());
    }
    // The minimum is taken on squared distances and rooted once at the end: an offset of (2,2)
    // gives 8 and so 2.
    return best == std::numeric_limits<int>::max() ? best : FlooredDistance(best);
}

int Building::GetTileDistanceFromBuilding(const Building& other) const {
    int best = std::numeric_limits<int>::max();
    for (Vector2i theirs : other.m_innerBorder) {
        for (Vector2i ours : m_innerBorder) {
            best = std::min(best, (theirs - ours).SqrMagnitude());
        }
    }
    return best == std::numeric_limits<int>::max() ? best : FlooredDistance(best);
}

const std::vector<platform::Ref<Building>>& Building::GetSurroundingCommuteBuildings() {
    m_surroundingCommuteBuildings.clear();
    if (m_map == nullptr) {
        return m_surroundingCommuteBuildings;
    }
    // The ring includes its corners, so diagonal neighbours are found too. A neighbour covering
    // several ring tiles is listed once. The returned reference is to a member that the next call
    // clears and refills.
    for (Vector2i tile : m_outerBorder) {
        Building* neighbour = m_map->GetBuilding(tile);
        if (neighbour == nullptr || neighbour == this || !neighbour->IsCommuteBuilding) {
            continue;
        }
        if (std::find(m_surroundingCommuteBuildings.begin(), m_surroundingCommuteBuildings.end(),
                      neighbour) == m_surroundingCommuteBuildings.end()) {
            m_surroundingCommuteBuildings.emplace_back(neighbour);
        }
    }
    return m_surroundingCommuteBuildings;
}
