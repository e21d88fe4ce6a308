#pragma once

#include "core/Vector2i.h"
#include "map/AStarTile.h"

#include <array>
#include <cstdint>
#include <vector>

// Tells the search which cells it may enter. A plain function so that a search allocates nothing.
using IsSearchableTile = bool (*)(const AStarTile& tile);

// 4-neighbour A* over the game grid with a uniform step cost of 10 and the Manhattan heuristic x 10.
//
// The open cells sit in a binary heap ordered by (f, y, x). That is exactly the cell a scan of the whole grid
// (rows from y = 0 up, each row from x = 0, replacing the choice only on a strictly smaller f) would pick, so
// expansions, parents and paths equal those of the scan while a step costs O(log n) instead of O(cells).
// Neighbours are examined in the order (0, -1), (+1, 0), (0, +1), (-1, 0), and a cell keeps the first parent
// that reached it at its lowest cost. Nothing is allocated per search.
class AStar {
public:
    void Init(int sizeX, int sizeY, float tileSize);
    // Every cell empty and unreached; road construction mode off.
    void Reset();
    // Search state of every cell cleared; with setEmpty also the cell types, start, goal and cell in check.
    void Reset(bool setEmpty);

    void SetTileType(Vector2i aStarPos, AStarTile::BuildingType type);
    // Road is stored as RoadUnderConstruction while road construction mode is on.
    void SetTileType(Vector2i aStarPos, AStarTile::RoadType type);
    void StartRoadConstruction() { m_roadUnderConstruction = true; }
    // Mode off; every road under construction becomes a road.
    void FinishRoadConstruction();
    bool IsRoadUnderConstructionMode() const { return m_roadUnderConstruction; }

    // A complete search; the path (start first, goal last, A* positions) is in TilePath. The goal may always
    // be entered whatever the predicate says; the start is never tested. Missing start or end: false.
    bool PathFind(AStarTile* start, AStarTile* end, IsSearchableTile isSearchableTile,
                  const std::vector<AStarTile*>* excludeTiles = nullptr);
    void PathFindStep(IsSearchableTile isSearchableTile);
    void CheckSurroundingTiles(AStarTile* parentTile, IsSearchableTile isSearchableTile);

    static int ManhattanDistance(const AStarTile& start, const AStarTile& end);
    static int ChebyshevDistance(const AStarTile& start, const AStarTile& end);

    // Null outside the grid.
    AStarTile* GetTile(Vector2i aStarPos);
    const AStarTile* GetTile(Vector2i aStarPos) const;
    bool IsInGrid(Vector2i aStarPos) const;
    int GridSizeX() const { return m_gridSizeX; }
    int GridSizeY() const { return m_gridSizeY; }
    float TileSize() const { return m_tileSize; }

    static constexpr std::array<int, 4> m_dirX{0, 1, 0, -1};
    static constexpr std::array<int, 4> m_dirY{-1, 0, 1, 0};
    static constexpr std::array<int, 4> m_cost{10, 10, 10, 10};

    // The result of the last search: one list for the lifetime of the grid.
    std::vector<Vector2i> TilePath;
    bool PathFindSuccess = false;
    bool PathFindCompleted = false;
    int NumSteps = 0;

private:
    void ResetSearchState();
    void Touch(AStarTile* tile);
    void BuildPath();
    bool IsExcluded(const AStarTile* tile) const;

    // The open set orders cells by (f, y, x), packed into one integer so a comparison is a single compare.
    struct HeapEntry {
        uint64_t Key;
        AStarTile* Tile;
    };
    static uint64_t HeapKey(const AStarTile& tile);
    void HeapPush(AStarTile* tile);
    AStarTile* HeapPop();
    void HeapSiftUp(int index);
    void HeapSiftDown(int index);
    void HeapPlace(const HeapEntry& entry, int index);

    int m_gridSizeX = 0;
    int m_gridSizeY = 0;
    float m_tileSize = 1.0f;
    std::vector<AStarTile> m_tiles;
    AStarTile* m_tileStart = nullptr;
    AStarTile* m_tileEnd = nullptr;
    AStarTile* m_tileInCheck = nullptr;
    const std::vector<AStarTile*>* m_excludeTiles = nullptr;
    bool m_roadUnderConstruction = false;

    std::vector<HeapEntry> m_openHeap;
    // Cells whose search state the last search changed: only they need clearing before the next one.
    std::vector<AStarTile*> m_touched;
};
