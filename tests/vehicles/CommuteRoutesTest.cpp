/*
 * Checks the routes that cars are given, from single tile records up to whole drives across the
 * map. The first two tests call the route builders directly and compare the records as text; the
 * others switch a spawned car to leaving, or spawn an advert truck, and read the road line it was
 * handed. Expected tiles rest on the fixture's street at y 76, with the house and its driveway at
 * y 75. Roads have to be laid before a car is sent off, because its route is built at that moment.
 */
#include "CommuteFixture.h"
#include "platform/text/EnumNames.h"

#include <gtest/gtest.h>

namespace vehicle_test {
namespace {

using P = TileEdgePoint;

std::string Text(const std::vector<TileData>& records) {
    return CommuteRoutes::TilesDebugString(records);
}

class CommuteRoutesTest : public CommuteFixture {
protected:
    // The highway row along the top of the game grid and the road from the gate up to it.
    void LayHighway() {
        // The road up stops at top - 1 and the highway row takes the whole of top, so the two
        // lines meet without sharing a tile. The connections are refreshed once, after both are
        // down.
        const Vector2i gate = map->GateTilePos();
        const int top = map->GameGridBottomLeftTile().y + map->m_gameGridSize.y - 1;
        RoadLine({gate.x, gate.y + 1}, {gate.x, top - 1});
        RoadLine({map->GameGridBottomLeftTile().x, top},
                 {map->GameGridBottomLeftTile().x + map->m_gameGridSize.x - 1, top});
        map->RefreshRoadModelsAndConnections();
    }
};

TEST_F(CommuteRoutesTest, ARoadChainEntersOppositeThePreviousExitAndLeavesTowardTheNextTile) {
    // Three tiles east and then one north, so (12, 10) is the corner: entered at W0 and left at
    // N1.
    const std::vector<Vector2i> path{{10, 10}, {11, 10}, {12, 10}, {12, 11}};
    struct Row {
        const char* Name;
        // From and To are path indexes, both included: 1 to 3 gives three records. Tiles outside
        // the range still count for direction, which is why a start at index 1 enters at W0,
        // coming from index 0.
        size_t From;
        size_t To;
        // Without a previous exit the entry comes from the path itself. With one, the entry is the
        // point facing it: leaving a driveway at S1 means entering the road tile at N1.
        std::optional<TileEdgePoint> PreviousExit;
        // Without a last exit the final tile leads toward the next path tile, or straight on where
        // the path ends, as (12, 11) does from S1 to N1.
        std::optional<TileEdgePoint> LastExit;
        std::string Expected;
    };
    const std::vector<Row> rows = {
        {"a bare start: the first tile is not driven", 1, 3, std::nullopt, std::nullopt,
         "#tiles = 3\n0: tilePos=(11, 10) inPoint=W0 outPoint=E0 isDriveway=False\n"
         "1: tilePos=(12, 10) inPoint=W0 outPoint=N1 isDriveway=False\n"
         "2: tilePos=(12, 11) inPoint=S1 outPoint=N1 isDriveway=False\n"},
        {"random to random: both ends not driven", 1, 2, std::nullopt, std::nullopt,
         "#tiles = 2\n0: tilePos=(11, 10) inPoint=W0 outPoint=E0 isDriveway=False\n"
         "1: tilePos=(12, 10) inPoint=W0 outPoint=N1 isDriveway=False\n"},
        {"out of a driveway onto the path and into another", 0, 3, P::S1, P::E0,
         "#tiles = 4\n0: tilePos=(10, 10) inPoint=N1 outPoint=E0 isDriveway=False\n"
         "1: tilePos=(11, 10) inPoint=W0 outPoint=E0 isDriveway=False\n"
         "2: tilePos=(12, 10) inPoint=W0 outPoint=N1 isDriveway=False\n"
         "3: tilePos=(12, 11) inPoint=S1 outPoint=E0 isDriveway=False\n"},
    };
    for (const Row& row : rows) {
        std::vector<TileData> records;
        CommuteRoutes::AppendRoadChain(records, path, row.From, row.To, row.PreviousExit, row.LastExit);
        EXPECT_EQ(Text(records), row.Expected) << row.Name;
    }
}

TEST_F(CommuteRoutesTest, ACarStartsFromWhereItStandsBackwardsAheadOrWithAUTurn) {
    // The street ends at x 64, which gives the U-turn row its dead end.
    LayStreet(58, 64);
    Building* house = PlaceWithBay(EntityType::House2, 60);
    ASSERT_NE(house, nullptr);
    const TileEdgePoint eastIn = RoadLineSegment::GetInPoint({1, 0});
    const TileEdgePoint eastOut = RoadLineSegment::GetOutPoint({1, 0});
    struct Row {
        const char* Name;
        RoadLineSegment Segment;
        CommuteRoutes::CurrentStart::Kind Kind;
        Vector2i PathStart;
        // All rows start 0.3 into their tile. Backing out drives the tile from its other end, so
        // the same spot becomes 1 - 0.3 = 0.7; the other two keep 0.3.
        float Distance;
        std::string Records;
    };
    // PathStart is the tile the rest of the route is searched from: the road tile behind the
    // driveway, the next tile ahead, or after a U-turn the car's own tile again, since the turn on
    // (65, 76) brings it back there.
    const std::vector<Row> rows = {
        {"in a driveway with the road behind: backs out",
         RoadLineSegment(0.0f, {60, 75}, P::N1, P::S1, true),
         CommuteRoutes::CurrentStart::Kind::Reverse,
         {60, 76},
         0.7f,
         "#tiles = 1\n0: tilePos=(60, 75) inPoint=S1 outPoint=N1 isDriveway=True\n"},
        {"on the street with road ahead: drives on",
         RoadLineSegment(0.0f, {62, 76}, eastIn, eastOut, false),
         CommuteRoutes::CurrentStart::Kind::Ahead,
         {63, 76},
         0.3f,
         "#tiles = 1\n0: tilePos=(62, 76) inPoint=W0 outPoint=E0 isDriveway=False\n"},
        {"at the street's dead end: turns on the tile after",
         RoadLineSegment(0.0f, {64, 76}, eastIn, eastOut, false),
         CommuteRoutes::CurrentStart::Kind::UTurn,
         {64, 76},
         0.3f,
         "#tiles = 2\n0: tilePos=(64, 76) inPoint=W0 outPoint=E0 isDriveway=False\n"
         "1: tilePos=(65, 76) inPoint=W0 outPoint=W1 isDriveway=False\n"},
    };
    for (const Row& row : rows) {
        const CommuteRoutes::CurrentStart start = CommuteRoutes::StartFromCurrent(*map, row.Segment, 0.3f);
        EXPECT_EQ(start.Start, row.Kind) << row.Name;
        EXPECT_EQ(start.PathStart, row.PathStart) << row.Name;
        EXPECT_FLOAT_EQ(start.DistanceAlongLine, row.Distance) << row.Name;
        EXPECT_EQ(Text(start.Records), row.Records) << row.Name;
    }
}

TEST_F(CommuteRoutesTest, ALeavingCarBacksOutOfItsDrivewayGivesItsBaysBackAndDisappearsBeyondTheHighway) {
    LayStreet();
    LayHighway();
    Building* house = PlaceWithBay(EntityType::House2, 60);
    Vehicle* car = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
    // The car must stand on a line before the drive type changes, because the way out begins at
    // its current segment.
    ParkAt(car, house);
    car->SetDriveType(Vehicle::DriveType::LeaveCity);
    // No frame has run since the change, so the home is given up by the switch itself and not when
    // the car is gone.
    EXPECT_TRUE(house->IsUnoccupied()) << "the next citizen can move in at once";
    EXPECT_EQ(car->m_buildSpawnIdRest, -1);
    // The leading colons name the class; plain RoadLine is the fixture's helper that lays roads.
    const ::RoadLine* line = car->GetRoadLine();
    ASSERT_NE(line, nullptr);
    const RoadLineSegment& first = line->Segments().front();
    EXPECT_EQ(first.TilePos(), (Vector2i{60, 75}));
    EXPECT_EQ(first.OutPoint(), P::N1) << "reversing out through the driveway's outer point";
    // Either end of the highway is a valid way out, so both last tiles are accepted.
    const Vector2i last = line->Segments().back().TilePos();
    EXPECT_TRUE(last == (Vector2i{29, 89}) || last == (Vector2i{100, 89})) << last.ToString();
    EXPECT_TRUE(car->IsDriving);
    const platform::Ref<Vehicle> ref(car);
    // At most one minute at 60 frames a second; the loop stops early once the reference reads
    // null.
    for (int frame = 0; frame < 60 * 60 && ref != nullptr; ++frame) {
        Engine().RunFrame();
    }
    EXPECT_EQ(ref.Get(), nullptr) << "despawned at the end of its way out";
}

TEST_F(CommuteRoutesTest, ALeavingCarAtADeadEndTurnsOnTheTileAfterAndDrivesBackThroughItsOwn) {
    LayStreet(58, 68);
    LayHighway();
    Vehicle* car = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
    // The three-tile line is 3 long and the car stands 0.5 before its end, which is halfway along
    // tile 68.
    StandOnStreet(car, 68);
    car->SetDriveType(Vehicle::DriveType::LeaveCity);
    const ::RoadLine* line = car->GetRoadLine();
    ASSERT_NE(line, nullptr);
    // Guards the indexing below: own tile, turning tile, own tile again.
    ASSERT_GE(line->SegmentCount(), 3);
    EXPECT_EQ(line->Segments()[0].TilePos(), (Vector2i{68, 76}));
    EXPECT_EQ(line->Segments()[1].TilePos(), (Vector2i{69, 76}));
    EXPECT_EQ(line->Segments()[1].InPoint(), P::W0);
    EXPECT_EQ(line->Segments()[1].OutPoint(), P::W1);
    EXPECT_EQ(line->Segments()[2].TilePos(), (Vector2i{68, 76}));
    EXPECT_FLOAT_EQ(car->m_distanceAlongLine, 0.5f) << "keeps its place on its own tile";
}

TEST_F(CommuteRoutesTest, AnAdvertTruckWandersOnToANewRoadAtEveryRouteEnd) {
    LayStreet();
    Vehicle* truck = Vehicle::Spawn(EntityType::DeliveryTruckAuto, Vehicle::DriveType::AdWatchDelivery);
    ASSERT_NE(truck->GetRoadLine(), nullptr) << "starts at once from a random city road";
    // The route given at spawning counts as the first, so reaching 3 takes two changes of line
    // within the minute.
    int routes = 1;
    const ::RoadLine* line = truck->GetRoadLine();
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Engine().RunFrame();
        // A moment without a line is passed over; the count rises when a different line is in
        // place.
        if (truck->GetRoadLine() != line && truck->GetRoadLine() != nullptr) {
            line = truck->GetRoadLine();
            ++routes;
            EXPECT_TRUE(truck->IsDriving);
        }
    }
    EXPECT_GE(routes, 3);
}

} // namespace
} // namespace vehicle_test
