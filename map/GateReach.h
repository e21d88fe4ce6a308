#pragma once

#include "map/AStar.h"
#include "map/AStarTile.h"

#include <cstdint>
#include <vector>

// Which cells of the A* grid a commute drive can leave from and still reach the entrance gate. One flood
// from the gate over drivable cells answers, for every road at once, what a search to the gate per road
// would: the start cell need not be drivable itself, the gate may always be entered, and the gate's own
// cell never reaches itself.
class GateReach {
public:
    // Floods from the gate over the grid as it is now. Allocates only when the grid has grown.
    void Compute(const AStar& grid, const AStarTile* gate);
    // Whether a search from this cell to the gate of the last Compute would find a path. Null: false.
    bool ReachesGate(const AStarTile* start) const;
    // The drivable cells joined to the gate, in flood order.
    const std::vector<Vector2i>& ReachedCells() const { return m_reachedCells; }
    // A shortest drive from this cell to the gate of the last Compute, both included (grid positions);
    // empty when the cell does not reach the gate. Cells on many ways to the gate share one flood.
    void PathToGate(const AStarTile* start, std::vector<Vector2i>& path) const;

private:
    int CellIndex(Vector2i aStarPos) const { return aStarPos.y * m_sizeX + aStarPos.x; }
    bool IsInGrid(Vector2i aStarPos) const;
    bool IsReached(Vector2i aStarPos) const;
    uint32_t Step(Vector2i aStarPos) const;
    uint32_t NearestNeighbourStep(Vector2i aStarPos) const;

    int m_sizeX = 0;
    int m_sizeY = 0;
    Vector2i m_gate;
    bool m_hasGate = false;
    // Per cell: 0 unreached, else 1 + the flood step at which it was reached (the gate's is 1).
    std::vector<uint32_t> m_reached;
    std::vector<Vector2i> m_reachedCells;
};
