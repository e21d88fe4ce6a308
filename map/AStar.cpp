/*
 * Finds the shortest 4-neighbour route between two cells of the map grid. PathFind clears what the
 * last search touched, then repeats PathFindStep, which examines the neighbours of the cell in
 * check and pops the cheapest open cell as the next one, until the goal is popped or nothing is
 * open. BuildPath then follows the parent links back from the goal to fill TilePath. Search state
 * lives in the cells and in shared lists, so a grid runs one search at a time, after Init.
 */
#include "map/AStar.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

// Running it again destroys the old cells, so tile pointers obtained earlier, such as those in an
// exclude list, become invalid.
void AStar::Init(int sizeX, int sizeY, float tileSize) {
    assert(sizeX > 0 && sizeY > 0 && "AStar grid needs a positive size");
    assert(sizeX <= 0xFFFF && sizeY <= 0xFFFF && "cell positions must fit the open set's packed key");
    m_gridSizeX = sizeX;
    m_gridSizeY = sizeY;
    m_tileSize = tileSize;
    const size_t count = static_cast<size_t>(sizeX) * static_cast<size_t>(sizeY);
    m_tiles.clear();
    m_tiles.reserve(count);
    // Cells are appended row by row, the y * width + x layout that GetTile indexes: in a grid 10
    // wide, (3, 2) is cell 23.
    for (int y = 0; y < sizeY; ++y) {
        for (int x = 0; x < sizeX; ++x) {
            m_tiles.emplace_back(x, y);
        }
    }
    // Every per-search list is sized for the whole grid once, so a search never allocates.
    m_openHeap.clear();
    m_openHeap.reserve(count);
    m_touched.clear();
    m_touched.reserve(count);
    TilePath.clear();
    TilePath.reserve(count);
    m_tileStart = nullptr;
    m_tileEnd = nullptr;
    m_tileInCheck = nullptr;
    m_excludeTiles = nullptr;
    m_roadUnderConstruction = false;
    PathFindSuccess = false;
    PathFindCompleted = false;
    NumSteps = 0;
}

void AStar::Reset() {
    Reset(true);
    m_roadUnderConstruction = false;
}

void AStar::Reset(bool setEmpty) {
    PathFindCompleted = false;
    if (setEmpty) {
        m_tileStart = nullptr;
        m_tileEnd = nullptr;
        m_tileInCheck = nullptr;
    }
    for (AStarTile& tile : m_tiles) {
        tile.Reset(setEmpty);
        // AStarTile::Reset leaves the heap index alone, so it is cleared separately here and in
        // ResetSearchState.
        tile.m_heapIndex = -1;
    }
    m_openHeap.clear();
    m_touched.clear();
}

void AStar::SetTileType(Vector2i aStarPos, AStarTile::BuildingType type) {
    AStarTile* tile = GetTile(aStarPos);
    assert(tile != nullptr && "SetTileType outside the A* grid");
    // With asserts compiled out, a position outside the grid is ignored instead of dereferencing
    // null.
    if (tile == nullptr) {
        return;
    }
    tile->m_buildingType = type;
}

void AStar::SetTileType(Vector2i aStarPos, AStarTile::RoadType type) {
    AStarTile* tile = GetTile(aStarPos);
    assert(tile != nullptr && "SetTileType outside the A* grid");
    if (tile == nullptr) {
        return;
    }
    if (type == AStarTile::RoadType::Road && m_roadUnderConstruction) {
        type = AStarTile::RoadType::RoadUnderConstruction;
    }
    tile->m_roadType = type;
}

// Roads laid in construction mode fail IsAvailableForCommuteDriving until this turns them into
// Road.
void AStar::FinishRoadConstruction() {
    m_roadUnderConstruction = false;
    for (AStarTile& tile : m_tiles) {
        if (tile.m_roadType == AStarTile::RoadType::RoadUnderConstruction) {
            tile.m_roadType = AStarTile::RoadType::Road;
        }
    }
}

bool AStar::PathFind(AStarTile* start, AStarTile* end, IsSearchableTile isSearchableTile,
                     const std::vector<AStarTile*>* excludeTiles) {
    // Cleared before the null check, so TilePath is empty after a failed search of either kind.
    TilePath.clear();
    if (start == nullptr || end == nullptr) {
        return false;
    }
    ResetSearchState();
    PathFindSuccess = false;
    PathFindCompleted = false;
    m_tileStart = start;
    m_tileEnd = end;
    m_excludeTiles = excludeTiles;
    m_tileInCheck = start;
    // The start is changed here without passing through CheckSurroundingTiles, so it must be
    // recorded too, or it would still be closed in the next search.
    Touch(start);
    start->open = 0;
    start->g = 0;
    NumSteps = 0;
    while (!PathFindCompleted) {
        PathFindStep(isSearchableTile);
        ++NumSteps;
    }
    return PathFindSuccess;
}

void AStar::PathFindStep(IsSearchableTile isSearchableTile) {
    CheckSurroundingTiles(m_tileInCheck, isSearchableTile);
    AStarTile* next = HeapPop();
    // With nothing left open, the cells that can be reached are all closed, so no route exists and
    // PathFindSuccess stays false.
    if (next == nullptr) {
        PathFindCompleted = true;
        return;
    }
    m_tileInCheck = next;
    next->open = 0;
    // The goal counts as found when popped, not when first seen, so its cost and parent are final
    // by then.
    if (next == m_tileEnd) {
        PathFindSuccess = true;
        PathFindCompleted = true;
        BuildPath();
    }
}

void AStar::CheckSurroundingTiles(AStarTile* parentTile, IsSearchableTile isSearchableTile) {
    for (size_t i = 0; i < m_dirX.size(); ++i) {
        AStarTile* n = GetTile(parentTile->m_pos + Vector2i{m_dirX[i], m_dirY[i]});
        if (n == nullptr) {
            continue;
        }
        const bool isGoal = n == m_tileEnd;
        // The goal skips the predicate but not the exclusion test below.
        if (!isGoal && (n->open == 0 || !isSearchableTile(*n))) {
            continue;
        }
        if (IsExcluded(n)) {
            continue;
        }
        const int cost = parentTile->g + m_cost[i];
        if (n->open == -1) {
            Touch(n);
            n->g = cost;
            if (n->h == -1) {
                n->h = ManhattanDistance(*n, *m_tileEnd);
            }
            n->f = n->g + n->h;
            n->open = 1;
            n->parent = parentTile;
            HeapPush(n);
        } else if (cost < n->g) {
            // A cheaper route to a cell already reached. The comparison is strict, so equal costs
            // keep the first parent; h does not depend on the route and is reused.
            n->g = cost;
            n->f = cost + n->h;
            n->parent = parentTile;
            if (n->open == 1) {
                HeapSiftUp(n->m_heapIndex);
            }
        }
    }
}

// Scaled by the step cost of 10, so it never overestimates a 4-neighbour route: from (1, 2) to (4,
// 6) it gives (3 + 4) * 10 = 70, the cost of seven steps.
int AStar::ManhattanDistance(const AStarTile& start, const AStarTile& end) {
    return (std::abs(end.m_pos.x - start.m_pos.x) + std::abs(end.m_pos.y - start.m_pos.y)) * 10;
}

int AStar::ChebyshevDistance(const AStarTile& start, const AStarTile& end) {
    return std::max(std::abs(end.m_pos.x - start.m_pos.x), std::abs(end.m_pos.y - start.m_pos.y)) * 10;
}

bool AStar::IsInGrid(Vector2i aStarPos) const {
    return aStarPos.x >= 0 && aStarPos.y >= 0 && aStarPos.x < m_gridSizeX && aStarPos.y < m_gridSizeY;
}

AStarTile* AStar::GetTile(Vector2i aStarPos) {
    if (!IsInGrid(aStarPos)) {
        return nullptr;
    }
    return &m_tiles[static_cast<size_t>(aStarPos.y) * static_cast<size_t>(m_gridSizeX) +
                    static_cast<size_t>(aStarPos.x)];
}

const AStarTile* AStar::GetTile(Vector2i aStarPos) const {
    return const_cast<AStar*>(this)->GetTile(aStarPos);
}

// Only the cells the previous search reached differ from the cleared state, so clearing them is the same
// as clearing the whole grid.
void AStar::ResetSearchState() {
    for (AStarTile* tile : m_touched) {
        tile->Reset(false);
        tile->m_heapIndex = -1;
    }
    m_touched.clear();
    m_openHeap.clear();
}

void AStar::Touch(AStarTile* tile) {
    m_touched.push_back(tile);
}

void AStar::BuildPath() {
    for (const AStarTile* tile = m_tileEnd; tile != nullptr; tile = tile->parent) {
        TilePath.push_back(tile->m_pos);
        if (tile == m_tileStart) {
            break;
        }
    }
    std::reverse(TilePath.begin(), TilePath.end());
}

// Compares pointers, so the list must hold cells of this grid. The scan is linear and runs for
// each candidate neighbour.
bool AStar::IsExcluded(const AStarTile* tile) const {
    if (m_excludeTiles == nullptr) {
        return false;
    }
    return std::find(m_excludeTiles->begin(), m_excludeTiles->end(), tile) != m_excludeTiles->end();
}

// f fills the top 32 bits, y the next 16 and x the lowest 16, so equal f values are settled by the
// smaller y, then the smaller x. With f = 40 for both, the cell (9, 1) comes before (0, 2).
uint64_t AStar::HeapKey(const AStarTile& tile) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(tile.f)) << 32) |
           (static_cast<uint64_t>(static_cast<uint16_t>(tile.m_pos.y)) << 16) |
           static_cast<uint64_t>(static_cast<uint16_t>(tile.m_pos.x));
}

void AStar::HeapPush(AStarTile* tile) {
    m_openHeap.push_back({HeapKey(*tile), tile});
    HeapSiftUp(static_cast<int>(m_openHeap.size() - 1));
}

AStarTile* AStar::HeapPop() {
    if (m_openHeap.empty()) {
        return nullptr;
    }
    AStarTile* top = m_openHeap.front().Tile;
    top->m_heapIndex = -1;
    const HeapEntry last = m_openHeap.back();
    m_openHeap.pop_back();
    // When the popped entry was the only one, it must not be placed again, or its heap index would
    // no longer be -1.
    if (!m_openHeap.empty()) {
        HeapPlace(last, 0);
        HeapSiftDown(0);
    }
    return top;
}

void AStar::HeapSiftUp(int index) {
    HeapEntry entry = m_openHeap[static_cast<size_t>(index)];
    // The key is rebuilt because CheckSurroundingTiles may have lowered the cell's f since it was
    // stored.
    entry.Key = HeapKey(*entry.Tile);
    while (index > 0) {
        const int parentIndex = (index - 1) / 2;
        const HeapEntry& above = m_openHeap[static_cast<size_t>(parentIndex)];
        if (above.Key <= entry.Key) {
            break;
        }
        HeapPlace(above, index);
        index = parentIndex;
    }
    HeapPlace(entry, index);
}

void AStar::HeapSiftDown(int index) {
    const int count = static_cast<int>(m_openHeap.size());
    const HeapEntry entry = m_openHeap[static_cast<size_t>(index)];
    while (true) {
        int child = 2 * index + 1;
        if (child >= count) {
            break;
        }
        if (child + 1 < count &&
            m_openHeap[static_cast<size_t>(child + 1)].Key < m_openHeap[static_cast<size_t>(child)].Key) {
            ++child;
        }
        const HeapEntry& below = m_openHeap[static_cast<size_t>(child)];
        if (entry.Key <= below.Key) {
            break;
        }
        HeapPlace(below, index);
        index = child;
    }
    HeapPlace(entry, index);
}

// Sets the slot and the cell's heap index together; CheckSurroundingTiles relies on that index to
// find an open cell's entry.
void AStar::HeapPlace(const HeapEntry& entry, int index) {
    m_openHeap[static_cast<size_t>(index)] = entry;
    entry.Tile->m_heapIndex = index;
}
