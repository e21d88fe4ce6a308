/*
 * Compares the paths GateReach gives to a gate with those of the A* search on the same grid.
 * Compute runs once for a grid and gate, and PathToGate then answers for one start after another,
 * so it has to follow Compute. The first test does this on random road networks, the second on a 3
 * x 3 grid small enough to check by hand.
 */
#include "map/GateReach.h"

#include "map/AStar.h"

#include <cstdlib>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

bool Drivable(const AStarTile& tile) {
    return tile.IsAvailableForCommuteDriving();
}

// One flood stands in for a search from every start: on random networks its path exists exactly when the
// search finds one, is as short, and drives only over road from a neighbour of the start to the gate.
TEST(GateReachTest, FloodPathsAreAsShortAsTheSearchFromEveryStart) {
    // A fixed seed repeats the same networks on each run with a given standard library, so a
    // failing round can be replayed.
    std::mt19937 random(20261219u);
    const auto draw = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    AStar grid;
    GateReach reach;
    std::vector<Vector2i> path;
    int found = 0;
    for (int round = 0; round < 200; ++round) {
        const int width = draw(2, 20);
        const int height = draw(2, 16);
        grid.Init(width, height, 1.0f);
        const double roads = std::uniform_real_distribution<double>(0.4, 0.9)(random);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The gate tile is drawn like the others and may not be road, which is why the
                // road check below leaves out both ends of the path.
                if (std::bernoulli_distribution(roads)(random)) {
                    grid.SetTileType({x, y}, AStarTile::RoadType::Road);
                }
            }
        }
        AStarTile* gate = grid.GetTile({width / 2, height - 1});
        reach.Compute(grid, gate);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                AStarTile* start = grid.GetTile({x, y});
                // The gate itself yields an empty path, which the second test covers.
                if (start == gate) {
                    continue;
                }
                reach.PathToGate(start, path);
                const bool searched = grid.PathFind(start, gate, &Drivable);
                ASSERT_EQ(!path.empty(), searched) << "round " << round << " start " << x << "," << y;
                if (!searched) {
                    continue;
                }
                ++found;
                // Lengths are compared and not tiles, because several shortest paths can exist.
                ASSERT_EQ(path.size(), grid.TilePath.size())
                    << "round " << round << " start " << x << "," << y;
                EXPECT_EQ(path.front(), start->m_pos);
                EXPECT_EQ(path.back(), gate->m_pos);
                for (size_t i = 1; i < path.size(); ++i) {
                    const Vector2i step = path[i] - path[i - 1];
                    EXPECT_EQ(std::abs(step.x) + std::abs(step.y), 1) << "a step to a neighbour";
                    if (i + 1 < path.size()) {
                        EXPECT_TRUE(grid.GetTile(path[i])->IsAvailableForCommuteDriving()) << "over road";
                    }
                }
            }
        }
    }
    EXPECT_GT(found, 2000) << "the rounds should hold many connected starts";
}

TEST(GateReachTest, NoPathFromTheGateItselfNorFromACutOffCell) {
    AStar grid;
    grid.Init(3, 3, 1.0f);
    grid.SetTileType({1, 1}, AStarTile::RoadType::Road);
    GateReach reach;
    reach.Compute(grid, grid.GetTile({1, 2}));
    // Starts with a stray tile, so an empty result proves that the call clears what the caller
    // passed in.
    std::vector<Vector2i> path{{9, 9}};
    reach.PathToGate(grid.GetTile({1, 2}), path);
    EXPECT_TRUE(path.empty()) << "from the gate";
    reach.PathToGate(grid.GetTile({0, 0}), path);
    EXPECT_TRUE(path.empty()) << "no road beside it";
    // (1, 0) is not road itself but borders the road at (1, 1), which leads on to the gate at (1,
    // 2).
    reach.PathToGate(grid.GetTile({1, 0}), path);
    EXPECT_EQ(path, (std::vector<Vector2i>{{1, 0}, {1, 1}, {1, 2}})) << "up the one road";
    // The path still holds three tiles from the call above, so a null start must clear it too.
    reach.PathToGate(nullptr, path);
    EXPECT_TRUE(path.empty());
}

} // namespace
