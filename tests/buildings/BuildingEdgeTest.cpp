/*
 * Checks how one side of a building's footprint is turned into outside tiles and what can be done
 * with them: reading road status, marking roads, laying missing roads and joining the side to a
 * city road. The tests place a site on the fixture's map, build an edge from position, size,
 * heading and driveway flag, and then compare its answers with the roads on the map. Status is
 * held in the edge, so RefreshStatus() has to run after the roads are in place and before the
 * status getters or the city connection are used. Road totals are read from the whole map, so they
 * include roads a test spawned itself.
 */
#include "buildings/BuildingEdge.h"

#include "CarParksFixture.h"
#include "platform/text/EnumNames.h"

#include <array>
#include <string>
#include <vector>

namespace {

using EdgeList = std::vector<Vector2i>;

class BuildingEdgeTest : public carparks_test::CarParksFixture {
protected:
    // The result is in the fixed order front, back, left, right. Tests rely on it by index:
    // edges[0] is the front and edges[2] the left side.
    std::array<BuildingEdge, 4> Edges(platform::Transform* site, Vector2i size, bool driveway = true) {
        return {BuildingEdge::ForSide(site, size, map->m_unitSize, Edge::Front, driveway),
                BuildingEdge::ForSide(site, size, map->m_unitSize, Edge::Back, driveway),
                BuildingEdge::ForSide(site, size, map->m_unitSize, Edge::Left, driveway),
                BuildingEdge::ForSide(site, size, map->m_unitSize, Edge::Right, driveway)};
    }

    // Count may go past edge.numTiles(): index numTiles() gives the corner tile after the side,
    // which the ring tests depend on.
    static EdgeList Walk(const BuildingEdge& edge, int count) {
        EdgeList tiles;
        for (int j = 0; j < count; ++j) {
            tiles.push_back(edge.TileAt(j));
        }
        return tiles;
    }

    void RoadsOn(const EdgeList& tiles) {
        for (const Vector2i tile : tiles) {
            Road::Spawn(tile);
        }
    }

    // Counts every road on the map, not just those along one edge, so an unexpected tile anywhere
    // changes the total.
    int RoadCount() const { return static_cast<int>(map->AllRoads().size()); }
};

// The third tile asked for, (51, 52), is the corner past the end of a side two tiles long. The
// tile counts stay tied to the building's own sides: the front still has 2 and the left 1,
// although the front now runs along z.
TEST_F(BuildingEdgeTest, AQuarterTurnWalksTheFrontAlongZ) {
    const auto edges = Edges(Site({50, 50}, {2, 1}, 90), {2, 1});
    // Turned, the 2 x 1 covers (50, 50) and (50, 51) and its front faces east.
    EXPECT_EQ(Walk(edges[0], 3), (EdgeList{{51, 50}, {51, 51}, {51, 52}}));
    EXPECT_EQ(edges[0].numTiles(), 2);
    EXPECT_EQ(edges[2].numTiles(), 1);
}

// The four walks, each one tile past its end, cover the ring around the footprint once, and every walk
// runs along the outside of its own side.
TEST_F(BuildingEdgeTest, TheFourWalksWithTheirCornersCircleTheFootprintOnce) {
    // The checks together pin the ring exactly. Tiles are outside the footprint, distinct, and
    // within a box one tile larger on each side. For a turned size of 2 x 3 that box holds 4 * 5 =
    // 20 tiles, less 6 for the footprint, which leaves the 14 that must be visited.
    const Vector2i origin{50, 50};
    for (const Vector2i size : {Vector2i{1, 1}, Vector2i{2, 3}, Vector2i{3, 1}}) {
        for (const int heading : {0, 90, 180, 270}) {
            SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + " heading " +
                         std::to_string(heading));
            platform::Transform* site = Site(origin, size, heading);
            const auto footprint = Footprint(origin, size, heading);
            std::set<std::pair<int, int>> ring;
            int visited = 0;
            for (const BuildingEdge& edge : Edges(site, size)) {
                // One index more than the side has, so that each walk also supplies one corner of
                // the ring.
                const EdgeList tiles = Walk(edge, edge.numTiles() + 1);
                for (int j = 0; j < static_cast<int>(tiles.size()); ++j) {
                    const Vector2i tile = tiles[static_cast<size_t>(j)];
                    EXPECT_FALSE(footprint.contains({tile.x, tile.y}));
                    ring.insert({tile.x, tile.y});
                    ++visited;
                    // The last tile of the walk is left out because a corner meets the footprint
                    // only diagonally and would fail the test for a shared edge.
                    if (j < edge.numTiles()) {
                        // A side tile touches the footprint across an edge.
                        const bool touches = footprint.contains({tile.x + 1, tile.y}) ||
                                             footprint.contains({tile.x - 1, tile.y}) ||
                                             footprint.contains({tile.x, tile.y + 1}) ||
                                             footprint.contains({tile.x, tile.y - 1});
                        EXPECT_TRUE(touches) << tile.x << "," << tile.y;
                    }
                }
            }
            const Vector2i turned = Turned(size, heading);
            // Each side adds its length plus one corner, so a 3 x 1 gives 2 * (3 + 1) + 4 = 12.
            EXPECT_EQ(visited, 2 * (turned.x + turned.y) + 4);
            // The set drops duplicates, so equal counts prove that no tile was visited by two
            // walks.
            EXPECT_EQ(static_cast<int>(ring.size()), visited);
            for (const auto& [x, y] : ring) {
                EXPECT_TRUE(x >= origin.x - 1 && x <= origin.x + turned.x && y >= origin.y - 1 &&
                            y <= origin.y + turned.y);
            }
        }
    }
}

// Each case starts from an empty map and lays the first Roads tiles of the front, the first
// CityRoads of them as city roads. Being connected takes a city road on every tile, not just one,
// and without a driveway even a complete row of city roads counts as neither full nor connected.
TEST_F(BuildingEdgeTest, StatusNeedsARoadOnEveryTileAndCityRoadsForTheConnection) {
    platform::Transform* site = Site({50, 50}, {2, 1});
    const EdgeList front{{51, 51}, {50, 51}};
    struct Case {
        const char* Name;
        int Roads;
        int CityRoads;
        bool Driveway;
        bool Full;
        bool Connected;
    };
    const Case cases[] = {
        {"no road", 0, 0, true, false, false},
        {"one tile missing", 1, 1, true, false, false},
        {"one road not a city road", 2, 1, true, true, false},
        {"all city roads", 2, 2, true, true, true},
        {"not a driveway edge", 2, 2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The loop runs over a separate RoadList built from AllRoads(), so that despawning roads
        // in the body does not change the sequence being iterated.
        for (const platform::Ref<Road>& road : RoadList(map->AllRoads())) {
            road->Despawn();
        }
        for (int i = 0; i < c.Roads; ++i) {
            // With Roads 2 and CityRoads 1, i = 0 gives a city road and i = 1 a plain one: the
            // side is full but not connected.
            Road::Spawn(front[static_cast<size_t>(i)])->IsCityRoad = i < c.CityRoads;
        }
        BuildingEdge edge = BuildingEdge::ForSide(site, {2, 1}, map->m_unitSize, Edge::Front, c.Driveway);
        edge.RefreshStatus();
        EXPECT_EQ(edge.isFullRoadAlongEdge(), c.Full);
        EXPECT_EQ(edge.isFullRoadConnected(), c.Connected);
    }
}

// The driveway flag is false here, so marking must work on sides that would report no full road.
// The ring has 5 * 4 - 3 * 2 = 14 tiles, and the corners among them are reached only if marking
// goes one tile past the end of a side.
TEST_F(BuildingEdgeTest, MarkingTakesTheSidesAndAllFourCorners) {
    platform::Transform* site = Site({50, 50}, {2, 3}, 90);
    // Turned, the footprint is 3 x 2 at (50, 50): the ring runs from (49, 49) to (53, 52).
    std::vector<Road*> ring;
    for (int x = 49; x <= 53; ++x) {
        for (int y = 49; y <= 52; ++y) {
            if (x == 49 || x == 53 || y == 49 || y == 52) {
                ring.push_back(Road::Spawn({x, y}));
            }
        }
    }
    // Two columns east of the ring's last column, x 53, so it shows that marking stays on the
    // ring.
    Road* away = Road::Spawn({55, 50});
    for (const BuildingEdge& edge : Edges(site, {2, 3}, false)) {
        edge.MarkRoadsAlongEdge();
    }
    for (const Road* road : ring) {
        EXPECT_TRUE(road->TempWorkData) << road->TilePos().x << "," << road->TilePos().y;
    }
    EXPECT_FALSE(away->TempWorkData);
}

// The house stands on the middle of the three front tiles (50..52, 51). The strict call comes
// first because it must leave the map empty; the second call's total of 2 would otherwise prove
// nothing.
TEST_F(BuildingEdgeTest, ABlockedTileLeavesTheSideIncompleteButTheOthersGetRoad) {
    platform::Transform* site = Site({50, 50}, {3, 1});
    ASSERT_NE(Place(EntityType::House2, {51, 51}), nullptr);
    BuildingEdge edge = BuildingEdge::ForSide(site, {3, 1}, map->m_unitSize, Edge::Front, true);

    EXPECT_FALSE(edge.CreateRoadAlongEdge(/*allOrNothing=*/true));
    EXPECT_EQ(RoadCount(), 0);

    // Without allOrNothing the free tiles do get road, yet the result is still false, because it
    // reports whether the whole side is complete.
    EXPECT_FALSE(edge.CreateRoadAlongEdge(/*allOrNothing=*/false));
    EXPECT_TRUE(map->IsRoad({50, 51}));
    EXPECT_TRUE(map->IsRoad({52, 51}));
    EXPECT_EQ(RoadCount(), 2);

    BuildingEdge back = BuildingEdge::ForSide(site, {3, 1}, map->m_unitSize, Edge::Back, true);
    EXPECT_TRUE(back.CreateRoadAlongEdge(/*allOrNothing=*/true));
    // The two front tiles from before plus three along the unblocked back side.
    EXPECT_EQ(RoadCount(), 5);
}

TEST_F(BuildingEdgeTest, NoAutomaticRoadOutsideThePlayGrid) {
    // The bottom row of the play grid is y 41: the back side lies in the game grid's row 40.
    platform::Transform* site = Site({40, 41}, {2, 1});
    BuildingEdge back = BuildingEdge::ForSide(site, {2, 1}, map->m_unitSize, Edge::Back, true);
    // False even though partial work is allowed: both back tiles lie outside the play grid, so
    // there is nothing to lay. The front row, y 42, is inside and gets both of its tiles.
    EXPECT_FALSE(back.CreateRoadAlongEdge(/*allOrNothing=*/false));
    EXPECT_EQ(RoadCount(), 0);
    BuildingEdge front = BuildingEdge::ForSide(site, {2, 1}, map->m_unitSize, Edge::Front, true);
    EXPECT_TRUE(front.CreateRoadAlongEdge(/*allOrNothing=*/false));
    EXPECT_EQ(RoadCount(), 2);
}

// Shared start for the connection tests: an edge whose side is complete but has no link to the
// city.
class CityConnectionTest : public BuildingEdgeTest {
protected:
    // A 1 x 1 at (60, 70) with road on its front tile (60, 71) that reaches nothing.
    BuildingEdge ConnectableFront() {
        platform::Transform* site = Site({60, 70}, {1, 1});
        Road::Spawn({60, 71});
        BuildingEdge edge = BuildingEdge::ForSide(site, {1, 1}, map->m_unitSize, Edge::Front, true);
        // The edge keeps this status when it is returned. City roads that a test spawns afterwards
        // do not alter it, so the edge still counts as full and unconnected when the connection is
        // requested.
        edge.RefreshStatus();
        return edge;
    }
};

TEST_F(CityConnectionTest, APathOfNewRoadRunsToTheNearestCityRoad) {
    BuildingEdge edge = ConnectableFront();
    Road::Spawn({60, 75})->IsCityRoad = true;
    Road::Spawn({60, 80})->IsCityRoad = true;
    ASSERT_TRUE(edge.isFullRoadAlongEdge());
    ASSERT_FALSE(edge.isFullRoadConnected());

    EXPECT_TRUE(edge.CreateRoadForCityConnection());
    for (int y = 72; y <= 74; ++y) {
        EXPECT_TRUE(map->IsRoad({60, y})) << y;
    }
    // One road on the front, two city roads and the new tiles at y 72 to 74. The nearer target is
    // 4 steps away, the farther one 9.
    EXPECT_EQ(RoadCount(), 6) << "only the three tiles between, nothing toward the farther road";
}

// The house blocks the straight column at (60, 72), so the shortest way sidesteps by one column.
// It takes 5 steps instead of 3, with 4 tiles between the two ends.
TEST_F(CityConnectionTest, APathRoundsBuildings) {
    BuildingEdge edge = ConnectableFront();
    Road::Spawn({60, 74})->IsCityRoad = true;
    ASSERT_NE(Place(EntityType::House2, {60, 72}), nullptr);
    EXPECT_TRUE(edge.CreateRoadForCityConnection());
    EXPECT_FALSE(map->IsRoad({60, 72}));
    // Four new tiles around the house from (60, 71) to (60, 74).
    EXPECT_EQ(RoadCount(), 2 + 4);
}

// The side is not connected by its own status, as (60, 71) is a plain road, but the way to the
// city road is already laid. Success therefore means that a connection exists, not that road was
// added.
TEST_F(CityConnectionTest, APathOverExistingRoadOnlyLaysNothingAndSucceeds) {
    BuildingEdge edge = ConnectableFront();
    Road::Spawn({60, 72});
    Road::Spawn({60, 73})->IsCityRoad = true;
    EXPECT_TRUE(edge.CreateRoadForCityConnection());
    EXPECT_EQ(RoadCount(), 3);
}

// Both city roads are 2 + 2 = 4 steps from (60, 71), so only their order in the list can decide,
// and the left one is spawned first.
TEST_F(CityConnectionTest, EqualDistancesGoToTheFirstRoadInTheList) {
    BuildingEdge edge = ConnectableFront();
    Road::Spawn({58, 73})->IsCityRoad = true;
    Road::Spawn({62, 73})->IsCityRoad = true;
    EXPECT_TRUE(edge.CreateRoadForCityConnection());
    // A shortest path enters (58, 73) from below or from the right. Which of the two it uses is
    // left open; the next check rules out the mirrored tiles on the other side.
    EXPECT_TRUE(map->IsRoad({58, 72}) || map->IsRoad({59, 73}));
    EXPECT_FALSE(map->IsRoad({62, 72}) || map->IsRoad({61, 73}));
}

TEST_F(CityConnectionTest, FailuresLeaveNoRoadBehind) {
    {
        BuildingEdge edge = ConnectableFront();
        EXPECT_FALSE(edge.CreateRoadForCityConnection()) << "no city road at all";
        EXPECT_EQ(RoadCount(), 1);
    }
    // The only city road is walled in by buildings: no path.
    Road::Spawn({80, 70})->IsCityRoad = true;
    // Houses on the four edge neighbours are enough to close the tile off, since paths do not step
    // diagonally.
    for (const Vector2i wall : {Vector2i{79, 70}, Vector2i{81, 70}, Vector2i{80, 69}, Vector2i{80, 71}}) {
        ASSERT_NE(Place(EntityType::House2, wall), nullptr);
    }
    // Built directly instead of through ConnectableFront(), which would spawn a second road on
    // (60, 71). The road from the first block is still there and completes the side.
    BuildingEdge edge =
        BuildingEdge::ForSide(Site({60, 70}, {1, 1}), {1, 1}, map->m_unitSize, Edge::Front, true);
    edge.RefreshStatus();
    EXPECT_FALSE(edge.CreateRoadForCityConnection());
    EXPECT_EQ(RoadCount(), 2);
}

// With the house at (63, 82), leaving the grid takes 6 steps: 5 columns and one row up. Staying
// inside means dipping to row 81 and back, 8 steps in all. The longer way has to win.
TEST_F(CityConnectionTest, TheConnectionNeverLaysRoadOutsideThePlayGrid) {
    // The entrance road (65, 83) lies outside the play grid and reaches the city; the building's own
    // road runs along the play grid's top row, so the way over row 83 would be shorter.
    Road::Spawn({65, 83});
    platform::Transform* site = Site({60, 81}, {1, 1});
    Road::Spawn({60, 82});
    // A house in the top row makes the way over row 83 the shorter one.
    ASSERT_NE(Place(EntityType::House2, {63, 82}), nullptr);
    BuildingEdge edge = BuildingEdge::ForSide(site, {1, 1}, map->m_unitSize, Edge::Front, true);
    edge.RefreshStatus();
    ASSERT_TRUE(edge.isFullRoadAlongEdge());
    EXPECT_TRUE(edge.CreateRoadForCityConnection());
    for (const platform::Ref<Road>& road : map->AllRoads()) {
        const Vector2i tile = road->TilePos();
        // The entrance road is the one tile allowed outside, because the test put it there itself.
        EXPECT_TRUE(map->IsInPlayGrid(tile) || tile == Vector2i(65, 83)) << tile.x << "," << tile.y;
    }
    // The only neighbour of (65, 83) inside the play grid, so a permitted path has to end through
    // it.
    EXPECT_TRUE(map->IsRoad({65, 82}));
    EXPECT_FALSE(map->IsRoad({63, 83}));
}

TEST_F(CityConnectionTest, OnlyACompleteUnconnectedSideIsConnected) {
    // A reachable city road exists from the start, so the refusals below come from the state of
    // the side and not from a lack of a target.
    Road::Spawn({60, 75})->IsCityRoad = true;
    BuildingEdge noRoad =
        BuildingEdge::ForSide(Site({70, 70}, {1, 1}), {1, 1}, map->m_unitSize, Edge::Front, true);
    noRoad.RefreshStatus();
    EXPECT_FALSE(noRoad.CreateRoadForCityConnection());
    BuildingEdge connected = ConnectableFront();
    map->GetRoad(Vector2i{60, 71})->IsCityRoad = true;
    // The status taken in ConnectableFront() dates from when the road was still a plain one;
    // without a second refresh the edge would count as unconnected.
    connected.RefreshStatus();
    EXPECT_FALSE(connected.CreateRoadForCityConnection());
    EXPECT_EQ(RoadCount(), 2);
}

} // namespace
