/*
 * Checks how the map is saved, restored and reset, and how roads are refreshed after changes.
 * Snapshots are either taken from a live map or built by the helpers below, then passed to
 * Restore, which handles buildings before roads, vehicles and props and ends with the spawn
 * counter and a road refresh. Rejected records show up as captured log lines, compared word for
 * word and in order. Road refreshes asked for during play wait for the late step of
 * engine.RunFrame, so tests run a frame before they look at pieces or connections.
 */
#include "MapFixture.h"
#include "map/Gizmo.h"
#include "platform/scene/Transform.h"
#include "platform/storage/JsonText.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using map_test::MapFixture;
using platform::LogLevel;

using MapSnapshotTest = MapFixture;

// The type is stored as its name, the way a saved record holds it, which lets a test swap in a
// name no type has. The heading is in degrees.
Building::Snapshot BuildingRecord(int64_t spawnId, EntityType type, Vector2i tile, int heading = 0) {
    Building::Snapshot record;
    record.SpawnId = spawnId;
    record.EntityType = platform::EnumToString(type);
    record.TilePos = tile;
    record.Heading = heading;
    return record;
}

// The road, vehicle and prop lists stay unset, which is different from empty: Restore skips the
// step of an unset list.
Map::Snapshot WithBuildings(std::vector<Building::Snapshot> buildings) {
    Map::Snapshot snapshot;
    snapshot.Buildings = std::move(buildings);
    return snapshot;
}

long RefreshLines(const platform::LogCapture& log) {
    const std::vector<std::string> lines = log.Messages(LogLevel::Info);
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test.
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& line) { return line.rfind("RefreshAllRoads ", 0) == 0; });
}

std::vector<int64_t> SpawnIds(const std::vector<Building::Snapshot>& records) {
    std::vector<int64_t> ids;
    for (const Building::Snapshot& record : records) {
        ids.push_back(record.SpawnId);
    }
    return ids;
}

TEST_F(MapSnapshotTest, SavingAndLoadingAnUnchangedCityGivesTheSameCity) {
    Place(EntityType::House1, {40, 50}, 90);
    Place(EntityType::Decoration1, {45, 50});
    Place(EntityType::FarmA, {10, 10});
    RoadLine({40, 53}, {44, 53});
    SpawnVehicle({40, 53})->HappinessLevel = 0.75f;
    // Takes a spawn identifier but is not saved, so the record must come out with a single
    // vehicle.
    SpawnVehicle({41, 53}, Vehicle::DriveType::Highway);
    // Spawned last on purpose: it is saved, so the largest identifier in the record is also the
    // last one handed out. Had the unsaved highway vehicle come last, the restored counter would
    // end up lower than before.
    Gizmo* prop = Gizmo::Spawn(EntityType::Gizmo4);
    prop->SetTilePos({42, 53});
    prop->MeshTransform()->SetLocalEulerAngles({0.0f, 270.0f, 0.0f});
    const int64_t highest = map->GetNextSpawnId() - 1;

    const std::string text = platform::ToJsonText(map->TakeSnapshot());
    std::optional<Map::Snapshot> loaded = platform::FromJsonText<Map::Snapshot>(text);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_TRUE(loaded->Buildings && loaded->Roads && loaded->Vehicles && loaded->Gizmos);
    EXPECT_LT(text.find("\"Buildings\""), text.find("\"Roads\""));
    EXPECT_LT(text.find("\"Roads\""), text.find("\"Vehicles\""));
    EXPECT_LT(text.find("\"Vehicles\""), text.find("\"Gizmos\""));
    // Commute buildings first, then the others, each in creation order; only commuters among the vehicles.
    EXPECT_EQ(SpawnIds(*loaded->Buildings), (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(loaded->Buildings->at(0).Heading, 90);
    EXPECT_EQ(loaded->Roads->size(), 5u);
    ASSERT_EQ(loaded->Vehicles->size(), 1u);
    EXPECT_EQ(loaded->Vehicles->at(0).DriveType, "Commute");
    ASSERT_EQ(loaded->Gizmos->size(), 1u);
    EXPECT_EQ(loaded->Gizmos->at(0).Heading, 270);

    map->Reset();
    // Lets the late step run the refresh that the despawned roads asked for, so the restore starts
    // from a settled, empty map.
    engine.RunFrame();
    ASSERT_EQ(map->GetBuildingCount(), 0);
    map->Restore(&*loaded);

    EXPECT_EQ(map->GetNextSpawnId(), highest + 1);
    // Comparing whole texts covers every saved field at once, including identifiers and the order
    // of each list.
    EXPECT_EQ(platform::ToJsonText(map->TakeSnapshot()), text);
    // Only the turned house reaches this tile. At (40, 50) the 3 x 2 footprint covers x 40 to 42
    // and y 50 to 51, while the unturned 2 x 3 would stop at x 41.
    Building* house = map->GetBuilding(Vector2i{42, 51});
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->TileSize(), Vector2i(3, 2));
    EXPECT_EQ(map->GetBuilding(Vector2i{10, 10})->m_entityType, EntityType::FarmA);
    EXPECT_EQ(map->GetRoad(Vector2i{44, 53})->m_spawnId, loaded->Roads->back().SpawnId);
    EXPECT_EQ(map->GetGizmo(Vector2i{42, 53})->m_spawnId, loaded->Gizmos->at(0).SpawnId);
    EXPECT_FLOAT_EQ(map->GetFirstCommuteVehicle()->HappinessLevel, 0.75f);
}

TEST_F(MapSnapshotTest, RestoreSkipsBuildingsThatNoLongerFit) {
    platform::LogCapture log;
    // The top row of the play grid is y 82. Record 3 covers y 81 to 82 and fits; record 4 would
    // need y 83. Record 5 lies one row below the grid, yet the farm in record 6 is accepted far
    // outside the play grid. Record 7 fits by itself but hits record 3, already placed on x 40 to
    // 42, so the order of records decides which of two overlapping buildings stays. Record 8 shows
    // that a negative heading is accepted.
    Map::Snapshot snapshot = WithBuildings({
        // 2 x 3 turned to 3 x 2: fits against the top of the play grid only when turned.
        BuildingRecord(3, EntityType::House1, {40, 81}, 90),
        BuildingRecord(4, EntityType::House1, {50, 81}, 0),
        BuildingRecord(5, EntityType::House2, {60, 40}),
        BuildingRecord(6, EntityType::FarmA, {5, 5}),
        BuildingRecord(7, EntityType::House2, {41, 81}),
        BuildingRecord(8, EntityType::House2, {70, 60}, -90),
    });
    map->Restore(&snapshot);

    // The explicit int64_t picks the lookup by spawn identifier; a Vector2i argument looks up by
    // tile.
    EXPECT_NE(map->GetBuilding(int64_t{3}), nullptr);
    EXPECT_EQ(map->GetBuilding(int64_t{4}), nullptr);
    EXPECT_EQ(map->GetBuilding(int64_t{5}), nullptr);
    EXPECT_NE(map->GetBuilding(int64_t{6}), nullptr);
    EXPECT_EQ(map->GetBuilding(int64_t{7}), nullptr);
    EXPECT_NE(map->GetBuilding(int64_t{8}), nullptr);
    const std::vector<std::string> errors = log.Messages(LogLevel::Error);
    const std::vector<std::string> expected = {
        "not spawning building [4-House1] because it no longer fits at location (50, 81)",
        "not spawning building [5-House2] because it no longer fits at location (60, 40)",
        "not spawning building [7-House2] because it no longer fits at location (41, 81)",
    };
    EXPECT_EQ(errors, expected);
    // The count is that of the records, not of the buildings that were placed.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "loading 6 buildings..."));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Next spawnId = 9"));
}

TEST_F(MapSnapshotTest, AnUnknownTypeIsReportedThreeTimesAndSkipped) {
    platform::LogCapture log;
    Map::Snapshot snapshot = WithBuildings({BuildingRecord(12, EntityType::House2, {40, 50})});
    // Overwritten afterwards because the helper takes only real types.
    snapshot.Buildings->front().EntityType = "Skyscraper";
    map->Restore(&snapshot);
    const std::vector<std::string> expected = {
        "bad EntityType: Skyscraper",
        "no BuildingData for entity: -999",
        "not spawning building [12-Skyscraper] because type is no longer valid",
    };
    EXPECT_EQ(log.Messages(LogLevel::Error), expected);
    EXPECT_EQ(map->GetBuildingCount(), 0);
    // Identifier 12 leaves no trace: a building that is skipped does not raise the counter.
    EXPECT_EQ(map->GetNextSpawnId(), 0);
}

TEST_F(MapSnapshotTest, RoadsUnderBuildingsOrOutsideTheGridAreDropped) {
    platform::LogCapture log;
    Map::Snapshot snapshot = WithBuildings({BuildingRecord(1, EntityType::House2, {40, 50})});
    // Road 2 lies under the house, which is restored first. Road 3 takes (41, 50), so road 5 on
    // the same tile is refused. Road 4 has column 130, just past the last one. That leaves road 3
    // alone, and the counter at 3 + 1.
    snapshot.Roads = std::vector<Road::Snapshot>{{2, {40, 50}}, {3, {41, 50}}, {4, {130, 3}}, {5, {41, 50}}};
    map->Restore(&snapshot);
    EXPECT_EQ(map->AllRoads().size(), 1u);
    const std::vector<std::string> expected = {
        "not spawning road [2] because it no longer fits at location (40, 50)",
        "not spawning road [4] because it no longer fits at location (130, 3)",
        "not spawning road [5] because it no longer fits at location (41, 50)",
    };
    EXPECT_EQ(log.Messages(LogLevel::Error), expected);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "loading 4 roads..."));
    // Skipped records do not raise the counter.
    EXPECT_EQ(map->GetNextSpawnId(), 4);
}

TEST_F(MapSnapshotTest, VehicleAndPropRecordsRaiseTheCounterEvenWhenNotSpawned) {
    Map::Snapshot snapshot;
    Vehicle::Snapshot gone;
    gone.SpawnId = 40;
    // A car type that no longer exists is not spawned (a citizen saved past its leave time now is, to leave
    // the city the normal way).
    gone.EntityType = "Spaceship";
    gone.DriveType = "Commute";
    gone.TimeUntilLeave = -1.0f;
    // A copy, so it also has the expired leave time of -1; the valid type name is what makes the
    // difference between the two.
    Vehicle::Snapshot stays = gone;
    stays.SpawnId = 20;
    stays.EntityType = "Citizen0_1";
    snapshot.Vehicles = std::vector<Vehicle::Snapshot>{gone, stays};
    snapshot.Gizmos = std::vector<Gizmo::Snapshot>{{33, "Gizmo1", {40, 50}, 90}};
    platform::LogCapture log;
    map->Restore(&snapshot);
    EXPECT_EQ(map->GetVehicleCount(), 1);
    EXPECT_EQ(map->GetVehicle(int64_t{20})->m_driveType, Vehicle::DriveType::Commute);
    EXPECT_EQ(map->GetGizmo(int64_t{33})->TakeSnapshot().Heading, 90);
    // The vehicle that was not spawned still counts: 40 + 1, although the largest identifier on
    // the map is 33. Buildings and roads behave the other way round.
    EXPECT_EQ(map->GetNextSpawnId(), 41);
    // Missing building and road lists skip their steps, the rest still runs.
    EXPECT_FALSE(log.ContainsPrefix("loading"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Next spawnId = 41"));
    // No frame has been run here, so Restore itself performs the refresh and does not leave it to
    // the late step.
    EXPECT_TRUE(log.ContainsPrefix("RefreshAllRoads "));
}

TEST_F(MapSnapshotTest, ANullRecordDoesNothing) {
    platform::LogCapture log;
    map->Restore(nullptr);
    // An empty log shows that Restore stops at once, since the counter and refresh lines appear
    // even for a record without buildings and roads.
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(MapSnapshotTest, UnsavedEntitiesStayOutOfTheRecord) {
    Building* neverLanded = Building::Spawn(EntityType::House2, 0, 1, false);
    Building* staged = Building::Spawn(EntityType::House2, 0, 1, true);
    Building* lifted = Place(EntityType::House2, {50, 50});
    // Lifting and moving the house leaves its saved place alone: the record must hold (50, 50),
    // where it last stood, and not (60, 60).
    lifted->SetLanded(Landing::Lifted, Motion::Instant);
    lifted->Move({60, 60});
    Building* removed = Place(EntityType::House2, {52, 50});
    // None of these three drive types is saved, so the vehicle list must be present but empty.
    Vehicle::Spawn(EntityType::DeliveryTruckAuto, Vehicle::DriveType::AutoDelivery);
    Vehicle::Spawn(EntityType::Citizen0_2, Vehicle::DriveType::QueueCommute);
    Vehicle::Spawn(EntityType::Citizen0_3, Vehicle::DriveType::Highway);
    Road* gone = Road::Spawn({45, 45});
    ASSERT_NE(neverLanded, nullptr);
    ASSERT_NE(staged, nullptr);
    removed->Despawn();
    gone->Despawn();

    // Written in the frame of the despawns: those are left out already.
    const Map::Snapshot snapshot = map->TakeSnapshot();
    ASSERT_EQ(snapshot.Buildings->size(), 1u);
    EXPECT_EQ(snapshot.Buildings->at(0).SpawnId, lifted->m_spawnId);
    EXPECT_EQ(snapshot.Buildings->at(0).TilePos, Vector2i(50, 50));
    EXPECT_TRUE(snapshot.Roads->empty());
    EXPECT_TRUE(snapshot.Vehicles->empty());
    EXPECT_TRUE(snapshot.Gizmos->empty());
}

TEST_F(MapSnapshotTest, ResetEmptiesEverythingAndStartsTheCounterAgain) {
    Place(EntityType::House1, {40, 50});
    Place(EntityType::Decoration1, {45, 50});
    Building::Spawn(EntityType::House2, 0, 1, true);
    RoadLine({40, 53}, {44, 53});
    SpawnVehicle({40, 53});
    SpawnVehicle({41, 89}, Vehicle::DriveType::Highway);
    Gizmo::Spawn(EntityType::Gizmo1)->SetTilePos({41, 53});
    map->ShowTileGrid();
    // Settles the refresh asked for by the roads above. Without this, the request seen after Reset
    // could be an old one and would prove nothing about the despawns.
    engine.RunFrame();
    ASSERT_FALSE(map->IsRoadRefreshRequested());

    platform::LogCapture log;
    map->Reset();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(map->GetNextSpawnId(), 0);
    EXPECT_TRUE(map->AllBuildings().empty());
    EXPECT_TRUE(map->CommuteBuildings().empty());
    EXPECT_TRUE(map->AllRoads().empty());
    EXPECT_TRUE(map->AllVehicles().empty());
    EXPECT_TRUE(map->GetGizmos(EntityType::Gizmo1).empty());
    EXPECT_EQ(map->GetBuilding(Vector2i{40, 50}), nullptr);
    EXPECT_EQ(map->GetRoad(Vector2i{40, 53}), nullptr);
    EXPECT_TRUE(map->GetVehicles(Vector2i{40, 53}).empty());
    EXPECT_FALSE(map->GetAStar().IsRoadUnderConstructionMode());
    // Scans the whole path grid, not just the tiles used above, so that no building or road mark
    // is left to block a path or a placement.
    const AStar& grid = map->GetAStar();
    for (int y = 0; y < grid.GridSizeY(); ++y) {
        for (int x = 0; x < grid.GridSizeX(); ++x) {
            ASSERT_EQ(grid.GetTile({x, y})->m_buildingType, AStarTile::BuildingType::None);
            ASSERT_EQ(grid.GetTile({x, y})->m_roadType, AStarTile::RoadType::None);
        }
    }
    // The despawned roads asked for a refresh; the next late step runs it on the empty map.
    EXPECT_TRUE(map->IsRoadRefreshRequested());
    engine.RunFrame();
    // Counted after a frame has run. The counts are unsigned, so a sum of zero means that each
    // root is empty.
    EXPECT_EQ(map->m_WRPBuildingsRoot->ChildCount() + map->m_otherBuildingsRoot->ChildCount() +
                  map->m_shopStagingRoot->ChildCount() + map->m_roadsRoot->ChildCount() +
                  map->m_vehiclesRoot->ChildCount() + map->m_highwayVehiclesRoot->ChildCount() +
                  map->m_gizmosRoot->ChildCount(),
              0u);
    EXPECT_FALSE(map->IsRoadRefreshRequested());
    // The unload's skipped erases end with it: a building despawned after leaves every list at once.
    Building* next = Place(EntityType::House1, {40, 50});
    ASSERT_NE(next, nullptr);
    next->Despawn();
    EXPECT_TRUE(map->AllBuildings().empty());
    EXPECT_TRUE(map->CommuteBuildings().empty());
    EXPECT_EQ(map->GetBuilding(next->m_spawnId), nullptr);
}

TEST_F(MapSnapshotTest, RoadRequestsOfAFrameCostOneRefreshInItsLateStep) {
    platform::LogCapture log;
    // Five roads are spawned in this frame, each a reason to refresh, and together they may cost
    // only one.
    RoadLine({65, 80}, {65, 83});
    Road* detached = Road::Spawn({50, 60});
    EXPECT_TRUE(map->IsRoadRefreshRequested());
    engine.RunFrame();
    EXPECT_EQ(RefreshLines(log), 1);
    EXPECT_FALSE(map->IsRoadRefreshRequested());
    // The run to the gate is connected; the lone road is not.
    for (int y = 80; y <= 82; ++y) {
        EXPECT_TRUE(map->GetRoad(Vector2i{65, y})->IsCityRoad) << y;
    }
    EXPECT_FALSE(detached->IsCityRoad);
    EXPECT_EQ(map->GetRoad(Vector2i{65, 81})->m_entityType, EntityType::RoadStraight);
    EXPECT_EQ(map->GetRoad(Vector2i{65, 80})->m_entityType, EntityType::RoadEnd);
    // Nothing changed since the last frame, so the number of refresh lines must stay at 1.
    engine.RunFrame();
    EXPECT_EQ(RefreshLines(log), 1);
}

TEST_F(MapSnapshotTest, RefreshChoosesPiecesAndTurnsFromTheNeighbours) {
    struct Case {
        Vector2i Tile;
        EntityType Piece;
        float Yaw;
    };
    // A crossing with a bent arm, a highway dead end, two T-junctions.
    RoadLine({48, 50}, {52, 50});
    RoadLine({50, 51}, {50, 52});
    Road::Spawn({50, 49});
    Road::Spawn({53, 49});
    Road::Spawn({52, 49});
    RoadLine({70, 88}, {70, 89});
    RoadLine({66, 86}, {67, 86});
    RoadLine({60, 60}, {62, 60});
    Road::Spawn({61, 61});
    RoadLine({70, 70}, {70, 72});
    Road::Spawn({69, 71});
    engine.RunFrame();
    // A dead end has yaw 0 when its neighbour is at x + 1, 90 at y - 1, 180 at x - 1 and 270 at y
    // + 1. A T-junction has yaw 0 when the side at y - 1 is open and 270 when the side at x + 1
    // is. The corner at (52, 50) joins x - 1 and y - 1; the one at (52, 49) joins the opposite
    // sides and is turned by 180. Of the roads laid here (70, 89) touches only (70, 88) and still
    // becomes a straight, unlike (66, 86).
    const Case cases[] = {
        {{50, 50}, EntityType::Road4WayRight, 0.0f}, {{48, 50}, EntityType::RoadEnd, 0.0f},
        {{49, 50}, EntityType::RoadStraight, 0.0f},  {{50, 52}, EntityType::RoadEnd, 90.0f},
        {{52, 50}, EntityType::RoadCorner, 0.0f},    {{52, 49}, EntityType::RoadCorner, 180.0f},
        {{53, 49}, EntityType::RoadEnd, 180.0f},     {{50, 51}, EntityType::RoadStraight, 90.0f},
        {{70, 89}, EntityType::RoadStraight, 90.0f}, {{66, 86}, EntityType::RoadEnd, 0.0f},
        {{61, 60}, EntityType::Road3WayRight, 0.0f}, {{70, 71}, EntityType::Road3WayRight, 270.0f},
        {{50, 49}, EntityType::RoadEnd, 270.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Tile.ToString());
        Road* road = map->GetRoad(c.Tile);
        ASSERT_NE(road, nullptr);
        EXPECT_EQ(road->m_entityType, c.Piece);
        EXPECT_NEAR(road->GetTransform()->EulerAngles().y, c.Yaw, 1e-3f);
        // The name carries the piece, so a refresh that swaps the piece must rename the road as
        // well.
        EXPECT_EQ(road->GetName(),
                  "ID" + std::to_string(road->m_spawnId) + " " + platform::EnumToString(c.Piece));
    }
}

} // namespace
