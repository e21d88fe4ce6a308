/*
 * Floods outward from the gate one ring at a time and keeps a step number per cell, so later
 * questions about the gate need no search of their own. Compute must run before the queries, and
 * they answer for the grid as it was then: a road changed later is not seen until the next
 * Compute. ReachesGate looks for a flooded neighbour, and PathToGate walks the step numbers down
 * to the gate.
 */
#include "map/GateReach.h"

#include <cstddef>
#include <cstdint>

void GateReach::Compute(const AStar& grid, const AStarTile* gate) {
    m_sizeX = grid.GridSizeX();
    m_sizeY = grid.GridSizeY();
    m_reached.assign(static_cast<size_t>(m_sizeX) * static_cast<size_t>(m_sizeY), 0);
    m_reachedCells.clear();
    m_hasGate = gate != nullptr;
    if (!m_hasGate) {
        return;
    }
    m_gate = gate->m_pos;
    // The gate is the flood's source but never a cell a drive passes through: a search ends on it.
    m_reached[static_cast<size_t>(CellIndex(m_gate))] = 1;
    m_reachedCells.push_back(m_gate);
    // m_reachedCells doubles as the flood's queue. It grows inside the loop, so it is walked by
    // index and the cell is copied out: push_back may move the storage.
    for (size_t next = 0; next < m_reachedCells.size(); ++next) {
        const Vector2i cell = m_reachedCells[next];
        for (size_t i = 0; i < AStar::m_dirX.size(); ++i) {
            const Vector2i neighbour = cell + Vector2i{AStar::m_dirX[i], AStar::m_dirY[i]};
            if (!IsInGrid(neighbour) || IsReached(neighbour) ||
                !grid.GetTile(neighbour)->IsAvailableForCommuteDriving()) {
                continue;
            }
            // Counting from the gate's 1, its neighbours get 2 and theirs 3, which leaves 0 free
            // to mean unreached.
            m_reached[static_cast<size_t>(CellIndex(neighbour))] = Step(cell) + 1;
            m_reachedCells.push_back(neighbour);
        }
    }
    // The gate was pushed first to seed the queue; removing it leaves the drivable cells in flood
    // order.
    m_reachedCells.erase(m_reachedCells.begin());
}

bool GateReach::ReachesGate(const AStarTile* start) const {
    if (start == nullptr || !m_hasGate || start->m_pos == m_gate) {
        return false;
    }
    // Only the neighbours are tested, so a start on a cell that cannot be driven still counts when
    // it touches the flood.
    for (size_t i = 0; i < AStar::m_dirX.size(); ++i) {
        if (IsReached(start->m_pos + Vector2i{AStar::m_dirX[i], AStar::m_dirY[i]})) {
            return true;
        }
    }
    return false;
}

void GateReach::PathToGate(const AStarTile* start, std::vector<Vector2i>& path) const {
    path.clear();
    if (!ReachesGate(start)) {
        return;
    }
    // From the start (which need not be drivable itself) down the steps: each cell has a neighbour one
    // step nearer the gate, the first in the search's direction order.
    Vector2i cell = start->m_pos;
    path.push_back(cell);
    // An unreached start takes the step it would have had: with reached neighbours at 4 and 6 it
    // gets 5, and the path holds five cells, gate included. ReachesGate has already ensured such a
    // neighbour, so the + 1 cannot wrap from UINT32_MAX.
    uint32_t step = IsReached(cell) ? Step(cell) : NearestNeighbourStep(cell) + 1;
    while (step > 1) {
        for (size_t i = 0; i < AStar::m_dirX.size(); ++i) {
            const Vector2i neighbour = cell + Vector2i{AStar::m_dirX[i], AStar::m_dirY[i]};
            if (IsReached(neighbour) && Step(neighbour) == step - 1) {
                cell = neighbour;
                break;
            }
        }
        path.push_back(cell);
        --step;
    }
}

uint32_t GateReach::Step(Vector2i aStarPos) const {
    return m_reached[static_cast<size_t>(CellIndex(aStarPos))];
}

uint32_t GateReach::NearestNeighbourStep(Vector2i aStarPos) const {
    uint32_t nearest = UINT32_MAX;
    for (size_t i = 0; i < AStar::m_dirX.size(); ++i) {
        const Vector2i neighbour = aStarPos + Vector2i{AStar::m_dirX[i], AStar::m_dirY[i]};
        if (IsReached(neighbour) && Step(neighbour) < nearest) {
            nearest = Step(neighbour);
        }
    }
    return nearest;
}

bool GateReach::IsInGrid(Vector2i aStarPos) const {
    return aStarPos.x >= 0 && aStarPos.y >= 0 && aStarPos.x < m_sizeX && aStarPos.y < m_sizeY;
}

bool GateReach::IsReached(Vector2i aStarPos) const {
    // The bounds test comes first because a cell outside the grid has no valid index.
    return IsInGrid(aStarPos) && m_reached[static_cast<size_t>(CellIndex(aStarPos))] != 0;
}
