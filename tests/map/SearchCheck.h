#pragma once

#include "ScanSearch.h"
#include "map/AStar.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace map_test {

// The real search against the full scan: outcome, step count, path and every cell's search state. The
// real path may have been moved by `pathOffset` (the map converts it to full-grid tiles).
inline void ExpectSameSearch(const AStar& grid, const ScanSearch& scan, const std::string& what,
                             Vector2i pathOffset = Vector2i::zero) {
    ASSERT_EQ(grid.PathFindSuccess, scan.Success) << what;
    ASSERT_EQ(grid.NumSteps, scan.Steps) << what;
    std::vector<Vector2i> expectedPath = scan.Path;
    for (Vector2i& tile : expectedPath) {
        tile += pathOffset;
    }
    ASSERT_EQ(grid.TilePath, expectedPath) << what;
    for (int y = 0; y < grid.GridSizeY(); ++y) {
        for (int x = 0; x < grid.GridSizeX(); ++x) {
            const AStarTile* real = grid.GetTile({x, y});
            const AStarTile* reference = scan.Cell({x, y});
            const std::string where = what + " cell " + Vector2i(x, y).ToString();
            ASSERT_EQ(real->open, reference->open) << where;
            ASSERT_EQ(real->g, reference->g) << where;
            ASSERT_EQ(real->h, reference->h) << where;
            ASSERT_EQ(real->f, reference->f) << where;
            ASSERT_EQ(real->parent == nullptr, reference->parent == nullptr) << where;
            if (real->parent != nullptr) {
                ASSERT_EQ(real->parent->m_pos, reference->parent->m_pos) << where;
            }
        }
    }
}

} // namespace map_test
