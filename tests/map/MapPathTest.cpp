/*
 * Checks the map's three path requests: along drivable roads, to the entrance gate, and over free
 * tiles where a road may be laid. The tests place roads and buildings, which set the A* cells
 * behind the requests, and compare the returned tile lists. Requests use full-grid tiles, while
 * the A* grid counts its cells from the game grid's bottom left tile. The requests share one
 * result list, so a returned reference holds its route just until the next request.
 */
#include "AllocationCounter.h"
#include "MapFixture.h"
#include "ScanSearch.h"
#include "SearchCheck.h"

#include <random>
#include <string>
#include <vector>

namespace {

using map_test::ExpectSameSearch;
using map_test::MapFixture;
using map_test::ScanSearch;
using Path = std::vector<Vector2i>;

using MapPathTest = MapFixture;

TEST_F(MapPathTest, AlongRoadFollowsDrivableRoadsInFullGridTiles) {
    RoadLine({40, 50}, {44, 50});
    RoadLine({44, 51}, {44, 53});
    EXPECT_EQ(map->GeneratePathAlongRoad({40, 50}, {44, 53}),
              (Path{{40, 50}, {41, 50}, {42, 50}, {43, 50}, {44, 50}, {44, 51}, {44, 52}, {44, 53}}));
    // The goal may be a tile without a road next to the network; a gap in the roads ends the route.
    EXPECT_EQ(map->GeneratePathAlongRoad({44, 53}, {45, 53}), (Path{{44, 53}, {45, 53}}));
    EXPECT_TRUE(map->GeneratePathAlongRoad({40, 50}, {46, 53}).empty());
}

TEST_F(MapPathTest, DegenerateRequestsGiveEmptyOrSingleTilePaths) {
    Road::Spawn({50, 60});
    platform::LogCapture log;
    EXPECT_EQ(map->GeneratePathAlongRoad({50, 60}, {50, 60}), (Path{{50, 60}}));
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);

    // Start equal to goal needs a road on the tile: (50, 60) gave a one-tile path without an
    // error, (51, 60) gives an empty path and an error.
    EXPECT_TRUE(map->GeneratePathAlongRoad({51, 60}, {51, 60}).empty());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "pathfinding failed - startTilePos = endTilePos = (51, 60), not a road piece"));

    EXPECT_TRUE(map->GeneratePathAlongRoad({10, 60}, {50, 60}).empty());
    EXPECT_TRUE(log.Contains(
        platform::LogLevel::Error,
        "pathfinding failed - startTilePos (10, 60) and/or endTilePos (50, 60) outside game grid"));

    // The other two requests return empty for the same kinds of input without an error. Without
    // clearing, the two errors above would be counted as well.
    log.Clear();
    EXPECT_TRUE(map->GeneratePathToEntranceGate(map->GateTilePos()).empty());
    EXPECT_TRUE(map->GeneratePathToCreateRoad({50, 60}, {50, 60}).empty());
    EXPECT_TRUE(map->GeneratePathToEntranceGate({10, 60}).empty());
    EXPECT_TRUE(map->GeneratePathToCreateRoad({50, 60}, {120, 60}).empty());
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(MapPathTest, TheGateIsEnteredWithoutARoadOnIt) {
    RoadLine({65, 78}, {65, 82});
    ASSERT_EQ(map->GetRoad(map->GateTilePos()), nullptr);
    EXPECT_EQ(map->GeneratePathToEntranceGate({65, 79}),
              (Path{{65, 79}, {65, 80}, {65, 81}, {65, 82}, {65, 83}}));
    EXPECT_TRUE(map->GeneratePathToEntranceGate({67, 79}).empty());
}

TEST_F(MapPathTest, FreeTilePathsGoAroundBuildingsButOverRoads) {
    ASSERT_NE(Place(EntityType::WorkplacePower1, {51, 60}), nullptr);
    RoadLine({50, 59}, {50, 63});
    // The building blocks (51..52, 60..61); the road tiles do not count.
    const Path& path = map->GeneratePathToCreateRoad({50, 60}, {53, 60});
    // The direct way is blocked at (51, 60) and (52, 60). Row 59 costs two extra steps and gives 6
    // tiles; going round by row 62 would take 8. Compare here, because the next request refills
    // the list behind the reference.
    EXPECT_EQ(path, (Path{{50, 60}, {50, 59}, {51, 59}, {52, 59}, {53, 59}, {53, 60}}));
    // The goal may lie under a building.
    EXPECT_EQ(map->GeneratePathToCreateRoad({50, 61}, {51, 61}), (Path{{50, 61}, {51, 61}}));
}

TEST_F(MapPathTest, RoadsLaidDuringConstructionAreNotDrivenUntilItEnds) {
    RoadLine({40, 50}, {42, 50});
    map->ShowTileGrid();
    Road* added = Road::Spawn({43, 50});
    EXPECT_TRUE(map->GetAStarTile({43, 50})->IsRoadUnderConstruction());
    Road::Spawn({44, 50});
    // Driving may not cross (43, 50) while it is under construction, which cuts off (44, 50). The
    // request for a new road does cross it and finds the 5 tiles from x = 40 to 44.
    EXPECT_TRUE(map->GeneratePathAlongRoad({40, 50}, {44, 50}).empty());
    EXPECT_EQ(map->GeneratePathToCreateRoad({40, 50}, {44, 50}).size(), 5u);
    // Removed while the mode is on: None like any other road.
    added->Despawn();
    EXPECT_EQ(map->GetAStarTile({43, 50})->m_roadType, AStarTile::RoadType::None);
    Road::Spawn({43, 50});
    map->HideTileGrid();
    EXPECT_EQ(map->GetAStarTile({43, 50})->m_roadType, AStarTile::RoadType::Road);
    EXPECT_EQ(map->GeneratePathAlongRoad({40, 50}, {44, 50}).size(), 5u);
}

TEST_F(MapPathTest, EveryRequestRefillsTheOneSharedList) {
    RoadLine({40, 50}, {45, 50});
    Path& kept = map->GeneratePathAlongRoad({40, 50}, {45, 50});
    const Path copy = kept;
    ASSERT_EQ(copy.size(), 6u);
    // The road tool shortens its path by asking again while it holds the list.
    Path& again = map->GeneratePathAlongRoad({40, 50}, {42, 50});
    EXPECT_EQ(&again, &kept);
    EXPECT_EQ(kept, (Path{{40, 50}, {41, 50}, {42, 50}}));
    map->GeneratePathToCreateRoad({60, 60}, {60, 61});
    EXPECT_EQ(kept, (Path{{60, 60}, {60, 61}}));
    // (70, 70) cannot be reached by road. A failed request empties the list too, so whoever holds
    // the reference loses the earlier route.
    map->GeneratePathAlongRoad({40, 50}, {70, 70});
    EXPECT_TRUE(kept.empty());
    EXPECT_EQ(copy.size(), 6u);
}

TEST_F(MapPathTest, CellTypesFollowLandingsLiftsAndRoads) {
    Building* house = Place(EntityType::House1, {40, 50});
    Building* decoration = Place(EntityType::Decoration1, {45, 50});
    ASSERT_NE(house, nullptr);
    ASSERT_NE(decoration, nullptr);
    EXPECT_EQ(map->GetAStarTile({41, 52})->m_buildingType, AStarTile::BuildingType::WRPBuilding);
    EXPECT_EQ(map->GetAStarTile({45, 50})->m_buildingType, AStarTile::BuildingType::OtherBuilding);
    EXPECT_EQ(map->GetAStarTile({42, 50})->m_buildingType, AStarTile::BuildingType::None);
    house->SetLanded(Landing::Lifted, Motion::Instant);
    EXPECT_EQ(map->GetAStarTile({41, 52})->m_buildingType, AStarTile::BuildingType::None);
    EXPECT_EQ(map->GetBuilding(Vector2i{41, 52}), nullptr);

    Road* road = Road::Spawn({50, 50});
    EXPECT_EQ(map->GetAStarTile({50, 50})->m_roadType, AStarTile::RoadType::Road);
    road->Despawn();
    EXPECT_EQ(map->GetAStarTile({50, 50})->m_roadType, AStarTile::RoadType::None);
    // Outside the game grid only the tile arrays change.
    Road* outside = Road::Spawn({10, 10});
    EXPECT_EQ(map->GetRoad(Vector2i{10, 10}), outside);
}

TEST_F(MapPathTest, PathRequestsAllocateNothing) {
    RoadLine({40, 50}, {60, 50});
    RoadLine({60, 51}, {60, 82});
    RoadLine({65, 82}, {65, 83});
    // Runs before the counter exists, so memory that a first long route may need is not counted.
    map->GeneratePathAlongRoad({40, 50}, {60, 82});
    map_test::AllocationCounter counter;
    const size_t along = map->GeneratePathAlongRoad({40, 50}, {60, 82}).size();
    // No road joins (60, 82) to (65, 82), so this search runs out of road; failing must not
    // allocate either.
    const size_t gate = map->GeneratePathToEntranceGate({40, 50}).size();
    const size_t free = map->GeneratePathToCreateRoad({40, 50}, {99, 89}).size();
    const size_t single = map->GeneratePathAlongRoad({45, 50}, {45, 50}).size();
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_EQ(along, 21u + 32u);
    EXPECT_EQ(gate, 0u);
    // With no building in the way the length is the grid distance plus the start tile: 99 - 40 =
    // 59 steps in x, 89 - 50 = 39 in y.
    EXPECT_EQ(free, 59u + 39u + 1u);
    EXPECT_EQ(single, 1u);
}

// The map's three requests on the full game grid against the full scan.
TEST_F(MapPathTest, RequestsMatchTheFullScanOnRandomGameGrids) {
    std::mt19937 random(77031u);
    const auto chance = [&](double p) {
        return std::bernoulli_distribution(p)(random);
    };
    AStar& grid = map->GetAStar();
    const Vector2i offset = map->GameGridBottomLeftTile();
    // Draws a cell of the game grid and shifts it to a full-grid tile. The braces guarantee that x
    // is drawn before y.
    const auto tile = [&] {
        return offset + Vector2i{std::uniform_int_distribution<int>(0, grid.GridSizeX() - 1)(random),
                                 std::uniform_int_distribution<int>(0, grid.GridSizeY() - 1)(random)};
    };
    for (int round = 0; round < 40; ++round) {
        grid.Reset();
        const double roads = std::uniform_real_distribution<double>(0.45, 0.95)(random);
        const double buildings = std::uniform_real_distribution<double>(0.05, 0.45)(random);
        for (int y = 0; y < grid.GridSizeY(); ++y) {
            for (int x = 0; x < grid.GridSizeX(); ++x) {
                if (chance(buildings)) {
                    grid.SetTileType({x, y}, AStarTile::BuildingType::OtherBuilding);
                }
                if (chance(roads)) {
                    grid.SetTileType({x, y}, AStarTile::RoadType::Road);
                }
            }
        }
        Vector2i start = tile();
        Vector2i end = tile();
        // Equal tiles would be the degenerate case tested above, not a search. If start is the
        // offset tile, end moves diagonally away from it; otherwise the offset tile itself is sure
        // to differ.
        if (start == end) {
            end = start == offset ? offset + Vector2i::one : offset;
        }
        const std::string what =
            "round " + std::to_string(round) + " " + start.ToString() + " -> " + end.ToString();

        ScanSearch scan(grid);
        // The scan works in grid cells, hence the subtracted offset; the map is given the same two
        // tiles unshifted.
        scan.PathFind(start - offset, end - offset,
                      [](const AStarTile& t) { return t.IsAvailableForCommuteDriving(); });
        map->GeneratePathAlongRoad(start, end);
        ExpectSameSearch(grid, scan, what + " along road", offset);

        // The gate's m_pos is already a grid cell, so only start is shifted.
        scan.PathFind(start - offset, map->GateAStarTile()->m_pos,
                      [](const AStarTile& t) { return t.IsAvailableForCommuteDriving(); });
        map->GeneratePathToEntranceGate(start);
        ExpectSameSearch(grid, scan, what + " to gate", offset);

        scan.PathFind(start - offset, end - offset,
                      [](const AStarTile& t) { return t.IsAvailableForRoadPlacement(); });
        map->GeneratePathToCreateRoad(start, end);
        ExpectSameSearch(grid, scan, what + " create road", offset);
        // A fatal assertion inside ExpectSameSearch leaves only that function, so the test has to
        // check for it to stop the remaining rounds.
        if (HasFatalFailure()) {
            return;
        }
    }
}

} // namespace
