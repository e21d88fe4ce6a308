#include "map/GateReach.h"

#include <cstddef>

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
    for (size_t next = 0; next < m_reachedCells.size(); ++next) {
        const Vector2i cell = m_reachedCells[next];
        for (size_t i = 0; i < AStar::m_dirX.size(); ++i) {
            const Vector2i neighbour = cell + Vector2i{AStar::m_dirX[i], AStar::m_dirY[i]};
            if (!IsInGrid(neighbour) || IsReached(neighbour) ||
                !grid.GetTile(neighbour)->IsAvailableForCommuteDriving()) {
                continue;
            }
            m_reached[static_cast<size_t>(CellIndex(neighbour))] = 1;
            m_reachedCells.push_back(neighbour);
        }
    }
    m_reachedCells.erase(m_reachedCells.begin());
}

bool GateReach::ReachesGate(const AStarTile* start) const {
    if (start == nullptr || !m_hasGate || start->m_pos == m_gate) {
        return false;
    }
    for (size_t i = 0; i < AStar::m_dirX.size(); ++i) {
        if (IsReached(start->m_pos + Vector2i{AStar::m_dirX[i], AStar::m_dirY[i]})) {
            return true;
        }
    }
    return false;
}

bool GateReach::IsInGrid(Vector2i aStarPos) const {
    return aStarPos.x >= 0 && aStarPos.y >= 0 && aStarPos.x < m_sizeX && aStarPos.y < m_sizeY;
}

bool GateReach::IsReached(Vector2i aStarPos) const {
    return IsInGrid(aStarPos) && m_reached[static_cast<size_t>(CellIndex(aStarPos))] != 0;
}
