/*
 * Checks the AStar grid search for exact routes, step counts and cell scores, not just for
 * success. Small maps are painted from rows of text, and Find runs a search with a predicate that
 * decides which cells may be entered. Results stay in the grid itself, in TilePath, NumSteps, the
 * two flags and the search fields of the cells, so they must be read before the next search
 * overwrites them. Later tests cover road construction mode and allocations, and the last one
 * compares the search with ScanSearch on random maps.
 */
#include "map/AStar.h"

#include "AllocationCounter.h"
#include "ScanSearch.h"
#include "SearchCheck.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

using map_test::ExpectSameSearch;
using map_test::ScanSearch;

// The usual predicate: it turns away bare ground and roads still under construction, as the maze
// and construction tests rely on.
bool Drivable(const AStarTile& tile) {
    return tile.IsAvailableForCommuteDriving();
}

// For routes where a road could be laid, so bare ground passes as well.
bool FreeOfBuildings(const AStarTile& tile) {
    return tile.IsAvailableForRoadPlacement();
}

// Rows from y = 0 upward: '.' road, 'u' road under construction, 'W' commute building, 'O' other
// building, '#' bare ground.
void Paint(AStar& grid, std::initializer_list<std::string_view> rows) {
    const int height = static_cast<int>(rows.size());
    // The first row sets the width for all, so there must be at least one row and none may be
    // shorter than the first.
    const int width = static_cast<int>(rows.begin()->size());
    grid.Init(width, height, 1.0f);
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < width; ++x) {
            AStarTile* cell = grid.GetTile({x, y});
            switch (row[static_cast<size_t>(x)]) {
            case '.':
                cell->m_roadType = AStarTile::RoadType::Road;
                break;
            case 'u':
                cell->m_roadType = AStarTile::RoadType::RoadUnderConstruction;
                break;
            case 'W':
                cell->m_buildingType = AStarTile::BuildingType::WRPBuilding;
                break;
            case 'O':
                cell->m_buildingType = AStarTile::BuildingType::OtherBuilding;
                break;
            // Bare ground, or any other character, leaves the cell as Init made it.
            default:
                break;
            }
        }
        ++y;
    }
}

// Passes no excluded cells; tests that need them call PathFind directly.
bool Find(AStar& grid, Vector2i start, Vector2i end, IsSearchableTile searchable = &Drivable) {
    return grid.PathFind(grid.GetTile(start), grid.GetTile(end), searchable);
}

TEST(AStarTest, OpenGridTieBreaksPreferLowYThenLowXAndTheFirstParent) {
    struct Case {
        Vector2i Start;
        Vector2i End;
        std::vector<Vector2i> Path;
        // Expected NumSteps, or -1 where the count is not checked.
        int Steps;
    };
    // From (0, 0) to (2, 2) each cell of the 3 by 3 square has f = 40. After the start the other
    // eight are taken row by row with the goal last, which makes 8 steps. In the other direction
    // the low rows lead straight to the goal: (2, 1), (2, 0), (1, 0), (0, 0), so 4 steps.
    const Case cases[] = {
        // Equal f everywhere on the monotone routes: the lowest row is expanded first, so the route runs
        // along x before it climbs.
        {{0, 0}, {2, 2}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, 8},
        {{2, 2}, {0, 0}, {{2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}}, 4},
        {{4, 0}, {0, 4}, {{4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}, -1},
        {{0, 4}, {4, 0}, {{0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, -1},
        {{1, 3}, {3, 3}, {{1, 3}, {2, 3}, {3, 3}}, 2},
    };
    AStar grid;
    Paint(grid, {".....", ".....", ".....", ".....", "....."});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Start.ToString() + " -> " + c.End.ToString());
        EXPECT_TRUE(Find(grid, c.Start, c.End));
        EXPECT_TRUE(grid.PathFindSuccess);
        EXPECT_TRUE(grid.PathFindCompleted);
        EXPECT_EQ(grid.TilePath, c.Path);
        if (c.Steps >= 0) {
            EXPECT_EQ(grid.NumSteps, c.Steps);
        }
    }

    // (1, 1) is reached from (1, 0) and from (0, 1) at the same cost: the first one found keeps it.
    ASSERT_TRUE(Find(grid, {0, 0}, {2, 2}));
    // Guards the dereference on the next line, since a cell the search never reached may have no
    // parent.
    ASSERT_NE(grid.GetTile({1, 1})->parent, nullptr);
    EXPECT_EQ(grid.GetTile({1, 1})->parent->m_pos, Vector2i(1, 0));
    EXPECT_EQ(grid.GetTile({1, 1})->g, 20);
    EXPECT_EQ(grid.GetTile({1, 1})->h, 20);
    EXPECT_EQ(grid.GetTile({1, 1})->f, 40);
    // This corner has a higher f than the goal, so the search ends before opening it. The earlier
    // search from (4, 0) to (0, 4) did open it, so -1 also shows that a new search drops what old
    // ones left in the cells.
    EXPECT_EQ(grid.GetTile({4, 4})->open, -1);
    EXPECT_EQ(grid.GetTile({4, 4})->h, -1);
}

TEST(AStarTest, MazeFollowsItsOnlyCorridor) {
    AStar grid;
    Paint(grid, {
                    "......#",
                    "#####.#",
                    "#.....#",
                    "#.#####",
                    "#......",
                });
    ASSERT_TRUE(Find(grid, {0, 0}, {6, 4}));
    const std::vector<Vector2i> expected = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 1},
                                            {5, 2}, {4, 2}, {3, 2}, {2, 2}, {1, 2}, {1, 3}, {1, 4},
                                            {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}};
    EXPECT_EQ(grid.TilePath, expected);
    // The route has 19 tiles, so 18 moves at a cost of 10 each.
    EXPECT_EQ(grid.GetTile({6, 4})->g, 180);
}

TEST(AStarTest, UnreachableGoalFloodsTheReachableCellsAndFails) {
    AStar grid;
    Paint(grid, {
                    "...#.",
                    "...#.",
                    "####.",
                });
    EXPECT_FALSE(Find(grid, {0, 0}, {4, 0}));
    EXPECT_FALSE(grid.PathFindSuccess);
    EXPECT_TRUE(grid.PathFindCompleted);
    EXPECT_TRUE(grid.TilePath.empty());
    // Six reachable cells: five are taken from the open set, the sixth step finds it empty.
    EXPECT_EQ(grid.NumSteps, 6);
    // A road cell, but cut off by the bare ground, so the flood never opened it.
    EXPECT_EQ(grid.GetTile({4, 2})->open, -1);
}

TEST(AStarTest, TheGoalIsAlwaysEnterableAndTheStartNeverTested) {
    AStar grid;
    Paint(grid, {
                    "W...#",
                    "##.##",
                    "##O##",
                });
    // The start is a building and the goal bare ground: neither matters to the predicate.
    ASSERT_TRUE(Find(grid, {0, 0}, {4, 0}));
    EXPECT_EQ(grid.TilePath, (std::vector<Vector2i>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    // The building at (2, 2) would fail the predicate as a cell on the way, but it is let in as
    // the goal.
    ASSERT_TRUE(Find(grid, {2, 0}, {2, 2}));
    EXPECT_EQ(grid.TilePath, (std::vector<Vector2i>{{2, 0}, {2, 1}, {2, 2}}));
    // Free tiles for a road may cross roads and bare ground but not buildings; the goal may be one.
    ASSERT_TRUE(Find(grid, {1, 0}, {2, 2}, &FreeOfBuildings));
    EXPECT_EQ(grid.TilePath, (std::vector<Vector2i>{{1, 0}, {2, 0}, {2, 1}, {2, 2}}));
    // Going through (0, 0) would be just as short, but a building stands there, so the route
    // leaves the road at (1, 0) and crosses bare ground at (1, 1).
    ASSERT_TRUE(Find(grid, {3, 0}, {0, 1}, &FreeOfBuildings));
    EXPECT_EQ(grid.TilePath, (std::vector<Vector2i>{{3, 0}, {2, 0}, {1, 0}, {1, 1}, {0, 1}}));
}

TEST(AStarTest, StartEqualToGoalOrMissingGivesAnEmptyPath) {
    AStar grid;
    Paint(grid, {"...", "...", "..."});
    // The start is closed at once and can never be taken from the open set again.
    EXPECT_FALSE(Find(grid, {1, 1}, {1, 1}));
    EXPECT_TRUE(grid.TilePath.empty());
    // The eight other cells are taken one by one, and the ninth step finds the open set empty.
    EXPECT_EQ(grid.NumSteps, 9);
    // A missing start or goal counts as a failed search and leaves no path behind.
    EXPECT_FALSE(grid.PathFind(nullptr, grid.GetTile({0, 0}), &Drivable));
    EXPECT_FALSE(grid.PathFind(grid.GetTile({0, 0}), nullptr, &Drivable));
    EXPECT_TRUE(grid.TilePath.empty());
}

TEST(AStarTest, ExcludedCellsAreNeverEntered) {
    AStar grid;
    Paint(grid, {"...", "...", "..."});
    const std::vector<AStarTile*> excluded = {grid.GetTile({1, 0}), grid.GetTile({1, 1})};
    // The direct route is two moves. With (1, 0) and (1, 1) shut, the only way round is through
    // the row y = 2, which takes six.
    ASSERT_TRUE(grid.PathFind(grid.GetTile({0, 0}), grid.GetTile({2, 0}), &Drivable, &excluded));
    EXPECT_EQ(grid.TilePath, (std::vector<Vector2i>{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}}));
}

TEST(AStarTest, RoadConstructionModeHoldsRoadsBackUntilItEnds) {
    AStar grid;
    Paint(grid, {"...", "###", "..."});
    grid.StartRoadConstruction();
    // In construction mode a cell set to Road is stored as under construction instead, so it
    // cannot be driven on yet.
    grid.SetTileType({1, 1}, AStarTile::RoadType::Road);
    EXPECT_TRUE(grid.GetTile({1, 1})->IsRoadUnderConstruction());
    // Row 1 is otherwise bare ground, so the unfinished tile is the only possible crossing and
    // driving fails. Placement may cross the bare ground and succeeds.
    EXPECT_FALSE(Find(grid, {0, 0}, {0, 2}));
    EXPECT_TRUE(Find(grid, {0, 0}, {0, 2}, &FreeOfBuildings));
    // A tile laid and then removed in the same session must not turn into a road when construction
    // finishes.
    grid.SetTileType({2, 1}, AStarTile::RoadType::Road);
    grid.SetTileType({2, 1}, AStarTile::RoadType::None);
    grid.FinishRoadConstruction();
    EXPECT_EQ(grid.GetTile({1, 1})->m_roadType, AStarTile::RoadType::Road);
    EXPECT_EQ(grid.GetTile({2, 1})->m_roadType, AStarTile::RoadType::None);
    // The finished tile at (1, 1) is now the only drivable link between the two rows.
    ASSERT_TRUE(Find(grid, {0, 0}, {0, 2}));
    EXPECT_EQ(grid.TilePath, (std::vector<Vector2i>{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 2}}));

    grid.StartRoadConstruction();
    // A reset must both leave construction mode and clear every kind of road, here the finished
    // tile and a painted one.
    grid.Reset();
    EXPECT_FALSE(grid.IsRoadUnderConstructionMode());
    EXPECT_EQ(grid.GetTile({1, 1})->m_roadType, AStarTile::RoadType::None);
    EXPECT_EQ(grid.GetTile({0, 0})->m_roadType, AStarTile::RoadType::None);
}

TEST(AStarTest, HeuristicsAreTenPerTile) {
    const AStarTile a(2, 9);
    const AStarTile b(7, 3);
    // The cells are 5 apart in x and 6 in y: the sum gives 11 tiles, or 110, and the larger of the
    // two gives 60 below.
    EXPECT_EQ(AStar::ManhattanDistance(a, b), 110);
    EXPECT_EQ(AStar::ChebyshevDistance(a, b), 60);
    EXPECT_EQ(AStar::ManhattanDistance(b, b), 0);
}

TEST(AStarTest, ASearchAllocatesNothing) {
    AStar grid;
    grid.Init(70, 50, 1.0f);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 70; ++x) {
            // Leaves columns of bare ground at x = 3, 9 and so on up to 69, passable only in the
            // first and last rows, to make routes long.
            if (x % 6 != 3 || y == 0 || y == 49) {
                grid.SetTileType({x, y}, AStarTile::RoadType::Road);
            }
        }
    }
    // Counting starts after the grid is built, so only allocations made by the searches are seen.
    // Their results go into locals and are checked after the count, which keeps the test
    // framework's own work out of it.
    map_test::AllocationCounter counter;
    // The shortest route runs 24 cells to row 49, along it to x = 68, back 24 and one step onto
    // the goal: 117 moves. The goal lies on bare ground and is entered only because it is the
    // goal.
    const bool longRoute = Find(grid, {0, 25}, {69, 25});
    // The first search succeeds in three moves over bare ground. The second has its start as its
    // goal, so it floods every road cell and fails, which makes the whole expression false. It
    // runs only if the first succeeded.
    const bool flood = Find(grid, {0, 25}, {3, 25}, &FreeOfBuildings) && Find(grid, {5, 5}, {5, 5});
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_TRUE(longRoute);
    EXPECT_FALSE(flood);
}

TEST(AStarTest, HeapSearchMatchesTheFullScanOnRandomGrids) {
    // A fixed seed gives the same maps on each run with the same standard library, so a failing
    // round can be reproduced.
    std::mt19937 random(20240611u);
    const auto draw = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const auto chance = [&](double p) {
        return std::bernoulli_distribution(p)(random);
    };
    AStar grid;
    int successes = 0;
    // Three requests a round make 9000 searches in all.
    for (int round = 0; round < 3000; ++round) {
        const int width = draw(1, 24);
        const int height = draw(1, 20);
        grid.Init(width, height, 1.0f);
        // Both densities are drawn anew for each map, so the rounds range from sparse, broken
        // roads to nearly open grids.
        const double roads = std::uniform_real_distribution<double>(0.3, 1.0)(random);
        const double buildings = std::uniform_real_distribution<double>(0.0, 0.5)(random);
        if (chance(0.2)) {
            grid.StartRoadConstruction();
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (chance(buildings)) {
                    grid.SetTileType({x, y}, chance(0.5) ? AStarTile::BuildingType::WRPBuilding
                                                         : AStarTile::BuildingType::OtherBuilding);
                }
                // Drawn apart from the building, so one cell may be given both.
                if (chance(roads)) {
                    grid.SetTileType({x, y}, AStarTile::RoadType::Road);
                }
            }
        }
        // A fixed goal near the middle column, seven rows below the height: a 24 by 20 map gives
        // (12, 13), and maps of up to seven rows fall back to row 0.
        const Vector2i gate{width / 2, std::max(0, height - 7)};
        const auto cell = [&] {
            return Vector2i{draw(0, width - 1), draw(0, height - 1)};
        };
        struct Request {
            Vector2i Start;
            Vector2i End;
            IsSearchableTile Searchable;
            const char* Name;
        };
        // Braced lists are evaluated from left to right, so the random cells are drawn in a fixed
        // order and the seed keeps its meaning.
        const Request requests[] = {
            {cell(), cell(), &Drivable, "along road"},
            {cell(), gate, &Drivable, "to gate"},
            {cell(), cell(), &FreeOfBuildings, "create road"},
        };
        for (const Request& request : requests) {
            std::vector<Vector2i> excludedCells;
            std::vector<AStarTile*> excluded;
            // About one request in ten shuts one to four cells. They may repeat or coincide with
            // the start or goal, and both searches must treat those cases alike.
            if (chance(0.1)) {
                for (int k = draw(1, 4); k > 0; --k) {
                    // The same cells are kept in two forms: positions for the scan and tile
                    // pointers for the grid.
                    excludedCells.push_back(cell());
                    excluded.push_back(grid.GetTile(excludedCells.back()));
                }
            }
            // The reference search is built from the same grid and finishes before the grid's own
            // search writes to its cells.
            ScanSearch scan(grid);
            scan.PathFind(request.Start, request.End, request.Searchable, excludedCells);
            grid.PathFind(grid.GetTile(request.Start), grid.GetTile(request.End), request.Searchable,
                          excluded.empty() ? nullptr : &excluded);
            successes += grid.PathFindSuccess ? 1 : 0;
            ExpectSameSearch(grid, scan,
                             "round " + std::to_string(round) + " " + request.Name + " " +
                                 request.Start.ToString() + " -> " + request.End.ToString());
            // A fatal failure in the helper leaves only the helper, so the test must stop itself
            // or it would go on to report the remaining rounds too.
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    // Both outcomes must be well represented for the comparison to mean anything.
    EXPECT_GT(successes, 2000);
    EXPECT_LT(successes, 8000);
}

} // namespace
