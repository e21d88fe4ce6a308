/*
 * Finds shortest paths by a deliberately simple A* on a private copy of a grid, for comparison
 * with the real search. PathFind resets the cells and repeats Step, which opens the neighbours of
 * the current tile and then closes the best open one, until the end is closed or nothing is open.
 * Path, Success, Steps and the cells keep their values until the next PathFind.
 */
#pragma once

#include "map/AStar.h"

#include <cstdlib>
#include <vector>

namespace map_test {

// The reference search: every step scans the whole grid, rows from y = 0 up and each row from x = 0, for
// the open cell with the smallest f, a later cell winning only with a strictly smaller f. Kept plain on
// purpose: the real search must match it expansion for expansion.
class ScanSearch {
public:
    // Copies the cell types of the grid under test.
    explicit ScanSearch(const AStar& grid) : m_width(grid.GridSizeX()), m_height(grid.GridSizeY()) {
        m_cells.reserve(static_cast<size_t>(m_width * m_height));
        // Row by row, because At and Cell compute the index as y * width + x. Types are copied
        // once, so later changes to the grid need a new object.
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                const AStarTile* source = grid.GetTile({x, y});
                AStarTile& cell = m_cells.emplace_back(x, y);
                cell.m_buildingType = source->m_buildingType;
                cell.m_roadType = source->m_roadType;
            }
        }
    }

    // Start and end must lie inside the grid, as both are dereferenced.
    bool PathFind(Vector2i start, Vector2i end, IsSearchableTile isSearchable,
                  const std::vector<Vector2i>& excluded = {}) {
        Path.clear();
        for (AStarTile& cell : m_cells) {
            // An open of -1 means never reached and an h of -1 not yet estimated, so values of an
            // earlier run must not remain.
            cell.Reset(false);
        }
        m_excluded = excluded;
        Success = false;
        m_completed = false;
        m_start = At(start);
        m_end = At(end);
        m_inCheck = m_start;
        m_start->open = 0;
        m_start->g = 0;
        Steps = 0;
        while (!m_completed) {
            Step(isSearchable);
            ++Steps;
        }
        return Success;
    }

    const AStarTile* Cell(Vector2i pos) const {
        return &m_cells[static_cast<size_t>(pos.y * m_width + pos.x)];
    }

    std::vector<Vector2i> Path;
    bool Success = false;
    int Steps = 0;

private:
    AStarTile* At(Vector2i pos) {
        if (pos.x < 0 || pos.y < 0 || pos.x >= m_width || pos.y >= m_height) {
            return nullptr;
        }
        return &m_cells[static_cast<size_t>(pos.y * m_width + pos.x)];
    }

    void Step(IsSearchableTile isSearchable) {
        CheckNeighbours(m_inCheck, isSearchable);
        AStarTile* best = nullptr;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                AStarTile* cell = At({x, y});
                if (cell->open == 1 && (best == nullptr || cell->f < best->f)) {
                    best = cell;
                }
            }
        }
        if (best == nullptr) {
            m_completed = true;
            return;
        }
        m_inCheck = best;
        best->open = 0;
        if (best == m_end) {
            Success = true;
            m_completed = true;
            // Parents lead from the end back to the start, so inserting at the front yields start
            // to end, both included.
            for (const AStarTile* cell = m_end; cell != nullptr; cell = cell->parent) {
                Path.insert(Path.begin(), cell->m_pos);
            }
        }
    }

    void CheckNeighbours(AStarTile* p, IsSearchableTile isSearchable) {
        const int dirX[4] = {0, 1, 0, -1};
        const int dirY[4] = {-1, 0, 1, 0};
        for (int i = 0; i < 4; ++i) {
            AStarTile* n = At(p->m_pos + Vector2i{dirX[i], dirY[i]});
            if (n == nullptr) {
                continue;
            }
            // The end is exempt, so a path can finish on a tile that is not searchable.
            if (n != m_end && (n->open == 0 || !isSearchable(*n))) {
                continue;
            }
            // This does apply to the end: excluding it makes the search fail.
            if (IsExcluded(n->m_pos)) {
                continue;
            }
            const int cost = p->g + 10;
            if (n->open == -1) {
                n->g = cost;
                if (n->h == -1) {
                    // Straight-line steps at 10 each, the same scale as g: from (2, 3) to (5, 1)
                    // it is (3 + 2) * 10 = 50.
                    n->h =
                        (std::abs(n->m_pos.x - m_end->m_pos.x) + std::abs(n->m_pos.y - m_end->m_pos.y)) * 10;
                }
                n->f = n->g + n->h;
                n->open = 1;
                n->parent = p;
            } else if (cost < n->g) {
                // A cheaper way to an open tile; h depends only on position and stays.
                n->g = cost;
                n->f = cost + n->h;
                n->parent = p;
            }
        }
    }

    bool IsExcluded(Vector2i pos) const {
        for (Vector2i excluded : m_excluded) {
            if (excluded == pos) {
                return true;
            }
        }
        return false;
    }

    int m_width;
    int m_height;
    std::vector<AStarTile> m_cells;
    std::vector<Vector2i> m_excluded;
    AStarTile* m_start = nullptr;
    AStarTile* m_end = nullptr;
    AStarTile* m_inCheck = nullptr;
    bool m_completed = false;
};

} // namespace map_test
