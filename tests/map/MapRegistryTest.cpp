/*
 * Checks the map's register of buildings, roads, vehicles and gizmos: which lists and tile lookups
 * an entity appears in, and that it leaves them on despawn. Spawning draws an identifier from one
 * counter shared by the entity types and lists the entity, except for staged buildings, which wait
 * until they leave staging. Deregistering logs an error for a list that lacks the entity, and the
 * tests read these through a LogCapture. Expected names such as ID0 House2 rely on the order of
 * spawning, as identifiers start at 0 in each test.
 */
#include "MapFixture.h"
#include "map/Gizmo.h"
#include "platform/scene/Transform.h"

#include <limits>
#include <string>

namespace {

using map_test::MapFixture;
using platform::LogLevel;

using MapRegistryTest = MapFixture;

template <typename List, typename T>
bool Holds(const List& list, const T* item) {
    for (const auto& entry : list) {
        if (entry == item) {
            return true;
        }
    }
    return false;
}

TEST_F(MapRegistryTest, SpawnIdentifiersAreSharedAndOnlyRaisedByValidation) {
    EXPECT_EQ(map->GetNextSpawnId(), 0);
    Road* road = Road::Spawn({40, 50});
    Vehicle* vehicle = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
    Gizmo* gizmo = Gizmo::Spawn(EntityType::Gizmo1);
    Building* building = Building::Spawn(EntityType::House2, 0, 1, false);
    EXPECT_EQ(road->m_spawnId, 1);
    EXPECT_EQ(vehicle->m_spawnId, 2);
    EXPECT_EQ(gizmo->m_spawnId, 3);
    EXPECT_EQ(building->m_spawnId, 4);

    // The four spawns used 1 to 4. Validating 10 raises the counter to 11; 3 and -7 lie below it
    // and change nothing. Once 12 is handed out the counter is at 13, so validating 12 leaves it
    // there as well.
    map->ValidateNextSpawnId(10);
    EXPECT_EQ(map->GetNextSpawnId(), 11);
    map->ValidateNextSpawnId(3);
    map->ValidateNextSpawnId(-7);
    EXPECT_EQ(map->GetNextSpawnId(), 12);
    map->ValidateNextSpawnId(12);
    EXPECT_EQ(map->GetNextSpawnId(), 13);
}

TEST_F(MapRegistryTest, SpawnIdentifierCounterSaturatesInsteadOfOverflowing) {
    platform::LogCapture log;
    const int64_t last = std::numeric_limits<int64_t>::max();
    map->ValidateNextSpawnId(last);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "spawn identifier 9223372036854775807 leaves no identifier free"));
    // The counter stays at the largest int64_t value, since stepping past it would be signed
    // overflow, so both calls return the same identifier. The end of the range is reported by the
    // validation and again when the last identifier is handed out.
    EXPECT_EQ(map->GetNextSpawnId(), last);
    EXPECT_EQ(map->GetNextSpawnId(), last);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "spawn identifier 9223372036854775807 is the last one; identifiers repeat from here"));
}

TEST_F(MapRegistryTest, BuildingsAreListedByTypeRoleIdentifierAndTile) {
    Building* house = Place(EntityType::House1, {40, 50});
    Building* decoration = Place(EntityType::Decoration1, {45, 50});
    ASSERT_NE(house, nullptr);
    ASSERT_NE(decoration, nullptr);

    EXPECT_EQ(map->GetBuildingCount(), 2);
    EXPECT_EQ(map->GetBuildingCount(EntityType::House1), 1);
    EXPECT_EQ(map->GetBuildingCount(EntityType::Decoration1), 1);
    EXPECT_EQ(map->GetBuildingCount(EntityType::House2), 0);
    EXPECT_EQ(map->GetCommuteBuildingCount(), 1);
    EXPECT_EQ(map->GetBuildingCount(WRPType::Rest), 1);
    EXPECT_EQ(map->GetBuildingCount(WRPType::Work), 0);
    EXPECT_TRUE(Holds(map->CommuteBuildings(), house));
    EXPECT_FALSE(Holds(map->CommuteBuildings(), decoration));
    EXPECT_EQ(map->GetBuilding(house->m_spawnId), house);
    EXPECT_EQ(map->GetBuilding(int64_t{999}), nullptr);
    EXPECT_TRUE(map->GetBuildings(EntityType::RoadStraight).empty());

    // Footprint 2 x 3 from (40, 50); tile and world lookups agree.
    for (Vector2i tile : {Vector2i{40, 50}, Vector2i{41, 52}}) {
        EXPECT_EQ(map->GetBuilding(tile), house) << tile.ToString();
        EXPECT_EQ(map->GetBuilding(map->TilePosToWorldPos(tile)), house);
    }
    // The first tile past the width of 2, the first past the height of 3, and a tile outside the
    // grid, which gives nullptr like a vacant one.
    EXPECT_EQ(map->GetBuilding(Vector2i{42, 50}), nullptr);
    EXPECT_EQ(map->GetBuilding(Vector2i{40, 53}), nullptr);
    EXPECT_EQ(map->GetBuilding(Vector2i{-1, 50}), nullptr);
    EXPECT_TRUE(map->IsBuilding({41, 51}));
    EXPECT_FALSE(map->IsVacant({41, 51}));
}

TEST_F(MapRegistryTest, TheCommuteRoleComesFromTheDataNotTheType) {
    // Changed before the building is placed, so the role is in force when it registers. With its
    // usual data Decoration1 is not a commute building.
    database->GetBuildingData(EntityType::Decoration1)->m_WRPType = WRPType::Work;
    Building* decoration = Place(EntityType::Decoration1, {45, 50});
    ASSERT_NE(decoration, nullptr);
    EXPECT_EQ(map->GetCommuteBuildingCount(), 1);
    EXPECT_TRUE(Holds(map->GetBuildings(WRPType::Work), decoration));
    // The path grid still follows the category table.
    EXPECT_EQ(map->GetAStarTile({45, 50})->m_buildingType, AStarTile::BuildingType::OtherBuilding);
}

TEST_F(MapRegistryTest, DespawnedEntitiesLeaveEveryListAndTile) {
    Building* house = Place(EntityType::House2, {40, 50});
    Road* road = Road::Spawn({41, 50});
    Vehicle* car = SpawnVehicle({41, 50});
    Gizmo* gizmo = Gizmo::Spawn(EntityType::Gizmo2);
    gizmo->SetTilePos({41, 50});
    ASSERT_EQ(map->GetGizmo(Vector2i{41, 50}), gizmo);

    // Captured from here so that the error count covers just the four despawns. The gizmo goes
    // before the road it is bound to, and zero errors means that no list was missing an entity
    // when it was taken off.
    platform::LogCapture log;
    gizmo->Despawn();
    car->Despawn();
    house->Despawn();
    road->Despawn();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(map->AllBuildings().empty());
    EXPECT_TRUE(map->CommuteBuildings().empty());
    EXPECT_TRUE(map->GetBuildings(EntityType::House2).empty());
    EXPECT_TRUE(map->GetBuildings(WRPType::Rest).empty());
    EXPECT_TRUE(map->AllRoads().empty());
    EXPECT_TRUE(map->RoadsInPlayGrid().empty());
    EXPECT_TRUE(map->AllVehicles().empty());
    EXPECT_TRUE(map->GetVehicles(EntityType::Citizen0_1).empty());
    EXPECT_TRUE(map->GetVehicles(Vector2i{41, 50}).empty());
    EXPECT_TRUE(map->GetGizmos(EntityType::Gizmo2).empty());
    EXPECT_EQ(map->GetGizmo(Vector2i{41, 50}), nullptr);
    EXPECT_EQ(map->GetBuilding(Vector2i{40, 50}), nullptr);
    EXPECT_EQ(map->GetRoad(Vector2i{41, 50}), nullptr);
    EXPECT_TRUE(map->IsVacant({40, 50}));
}

TEST_F(MapRegistryTest, DeregisteringWhatIsNotListedReportsEachPlace) {
    Building* house = Place(EntityType::House2, {40, 50});
    Road* road = Road::Spawn({41, 50});
    Vehicle* car = SpawnVehicle({41, 50});
    Gizmo* gizmo = Gizmo::Spawn(EntityType::Gizmo2);
    map->DeregisterBuilding(house);
    map->DeregisterRoad(road);
    map->DeregisterVehicle(car);
    map->DeregisterGizmo(gizmo);

    platform::LogCapture log;
    map->DeregisterBuilding(house);
    map->DeregisterRoad(road);
    map->DeregisterVehicle(car);
    map->DeregisterGizmo(gizmo);
    const std::string name = house->GetName();
    const std::vector<std::string> expected = {
        "building not in AllBuildings list",
        "building [" + name + "] not in EntityType list: House2",
        "building not in CommuteBuildings list",
        "building [" + name + "] not in WRPType list: Rest",
        "building [" + name + "] not in SpawnId list: 0",
        "road not in AllRoads list",
        "road not in RoadsInPlayGrid list",
        "vehicle not in AllVehicles list",
        "vehicle not in EntityType list",
        "vehicle not in SpawnId list",
        "gizmo not in EntityType list",
        "gizmo not in SpawnId list",
    };
    // The whole list is compared, so number and order count: five messages for the building, two
    // for the road, three for the vehicle and two for the gizmo, in the order of the calls. A list
    // that lacks the entity does not keep the later lists from being searched.
    EXPECT_EQ(log.Messages(LogLevel::Error), expected);
    EXPECT_EQ(name, "ID0 House2");
}

TEST_F(MapRegistryTest, ASpawnIdentifierRegisteredTwiceKeepsTheLatestBuilding) {
    Building* first = Place(EntityType::House2, {40, 50});
    Building* second = Place(EntityType::House2, {42, 50});
    // second was spawned with identifier 1 and now takes 0, the one first has. Registering it
    // again replaces the entry for 0.
    second->m_spawnId = first->m_spawnId;
    map->RegisterBuilding(second);
    EXPECT_EQ(map->GetBuilding(first->m_spawnId), second);
    platform::LogCapture log;
    // The entry for 0 belongs to second by now. It must not be erased on behalf of first, so the
    // call reports a missing entry and leaves it in place.
    map->DeregisterBuilding(first);
    EXPECT_TRUE(log.ContainsPrefix("building [ID0 House2] not in SpawnId list"));
    EXPECT_EQ(map->GetBuilding(first->m_spawnId), second);
}

TEST_F(MapRegistryTest, RoadsInThePlayGridAreListedApart) {
    Road* inside = Road::Spawn({65, 82});
    Road* gate = Road::Spawn({65, 83});
    Road* highway = Road::Spawn({70, 89});
    EXPECT_EQ(map->AllRoads().size(), 3u);
    EXPECT_EQ(map->RoadsInPlayGrid().size(), 1u);
    EXPECT_TRUE(Holds(map->RoadsInPlayGrid(), inside));
    // Roads outside the play grid count as connected from the start.
    EXPECT_FALSE(inside->IsCityRoad);
    EXPECT_TRUE(gate->IsCityRoad);
    EXPECT_TRUE(highway->IsCityRoad);
    EXPECT_EQ(map->GetRoad(map->TilePosToWorldPos({65, 83})), gate);
    EXPECT_EQ(map->GetRoad(Vector2i{200, 83}), nullptr);
    EXPECT_EQ(inside->GetName(), "ID0 RoadStraight");
    EXPECT_EQ(inside->TakeSnapshot().TilePos, Vector2i(65, 82));
}

// A clean-up despawns its roads together and takes them off the lists in one pass: what stays keeps its
// order, a road already gone or dead is skipped, and a road the lists lost is reported as one by one would.
TEST_F(MapRegistryTest, RoadsDespawnedTogetherLeaveTheListsAsOneByOne) {
    std::vector<Road*> roads;
    for (int x = 60; x < 66; ++x) {
        roads.push_back(Road::Spawn({x, 82}));
    }
    Road* gate = Road::Spawn({65, 83});
    Road* lost = Road::Spawn({59, 82});
    map->DeregisterRoad(lost);
    // Destroying the object directly bypasses the despawn, so roads[4] is dead but remains on both
    // lists.
    platform::Destroy(roads[4]->GetGameObject());
    // One pass gets every case: two live roads, the gate outside the play grid, a dead road, a
    // road missing from the lists and a null entry.
    const RoadList despawn{roads[1], roads[3], gate, roads[4], lost, nullptr};

    platform::LogCapture log;
    EXPECT_TRUE(map->DespawnRoads(despawn));
    const std::vector<std::string> expected = {"road not in AllRoads list",
                                               "road not in RoadsInPlayGrid list"};
    EXPECT_EQ(log.Messages(LogLevel::Error), expected) << "only the road the lists had lost";
    // roads[1] and roads[3] are gone and the others keep their order. roads[4] stays because the
    // pass skips dead roads. The gate leaves AllRoads without a report about RoadsInPlayGrid,
    // where it was not listed in the first place.
    const RoadList left{roads[0], roads[2], roads[4], roads[5]};
    EXPECT_EQ(map->AllRoads(), left);
    EXPECT_EQ(map->RoadsInPlayGrid(), left);
    EXPECT_EQ(map->GetRoad(Vector2i{61, 82}), nullptr);
    EXPECT_FALSE(map->DespawnRoads({nullptr}));
}

TEST_F(MapRegistryTest, RoadCornersNeedAllThreeTiles) {
    Road::Spawn({50, 50});
    Road::Spawn({51, 50});
    Road::Spawn({50, 51});
    // Offsets (1, 1) from (50, 50) need (51, 50), (50, 51) and the diagonal (51, 51), which has no
    // road yet. From (51, 51) the offsets (-1, -1) lead to the other three tiles of the same
    // square.
    EXPECT_FALSE(map->IsRoadCorner(1, 1, {50, 50}));
    Road::Spawn({51, 51});
    EXPECT_TRUE(map->IsRoadCorner(1, 1, {50, 50}));
    EXPECT_TRUE(map->IsRoadCorner(-1, -1, {51, 51}));
    EXPECT_FALSE(map->IsRoadCorner(1, 1, {51, 51}));
}

TEST_F(MapRegistryTest, VehicleTileListsFollowLaneSegmentChanges) {
    Vehicle* car = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
    EXPECT_EQ(car->TilePos(), Invalid::TilePos);
    // Equal old and new tiles mean no move, so the vehicle is not put on the tile's list.
    // SetTilePos below moves it from the invalid tile and does enter it.
    map->UpdateTiles(car, {50, 50}, {50, 50});
    EXPECT_TRUE(map->GetVehicles(Vector2i{50, 50}).empty());
    car->SetTilePos({50, 50});
    ASSERT_EQ(map->GetVehicles(Vector2i{50, 50}).size(), 1u);
    car->SetTilePos({51, 50});
    EXPECT_TRUE(map->GetVehicles(Vector2i{50, 50}).empty());
    EXPECT_EQ(map->GetVehicles(Vector2i{51, 50}).size(), 1u);
    // Outside the full grid: the one shared empty list.
    const VehicleList& outside = map->GetVehicles(Vector2i{-3, 50});
    EXPECT_TRUE(outside.empty());
    EXPECT_EQ(&outside, &map->GetVehicles(Vector2i{500, 500}));
    EXPECT_EQ(map->GetVehicle(car->m_spawnId), car);
    EXPECT_EQ(map->GetFirstVehicleOfType(EntityType::Citizen0_1), car);
    EXPECT_EQ(map->GetFirstVehicleOfType(EntityType::Citizen0_2), nullptr);
}

TEST_F(MapRegistryTest, RoadPropsAreFoundByTileOnlyWhileBoundToARoad) {
    Road* road = Road::Spawn({50, 50});
    Gizmo* prop = Gizmo::Spawn(EntityType::Gizmo3);
    EXPECT_EQ(prop->TilePos(), Invalid::TilePos);
    // (51, 50) has no road, so the prop stays unbound and the tile lookup misses it. Moving it to
    // (50, 50) binds it to the road there.
    prop->SetTilePos({51, 50});
    EXPECT_EQ(prop->GetRoad(), nullptr);
    EXPECT_EQ(map->GetGizmo(Vector2i{51, 50}), nullptr);
    prop->SetTilePos({50, 50});
    EXPECT_EQ(prop->GetRoad(), road);
    EXPECT_EQ(map->GetGizmo(Vector2i{50, 50}), prop);
    EXPECT_EQ(map->GetGizmo(prop->m_spawnId), prop);
    EXPECT_EQ(map->GetGizmo(int64_t{77}), nullptr);
    EXPECT_EQ(map->GetGizmos(EntityType::Gizmo3).size(), 1u);
    prop->SetRoadSegment(nullptr);
    EXPECT_EQ(map->GetGizmo(Vector2i{50, 50}), nullptr);
}

TEST_F(MapRegistryTest, NewEntitiesGoUnderTheirParents) {
    Building* staged = Building::Spawn(EntityType::House1, 0, 1, true);
    Building* farm = Building::Spawn(EntityType::FarmA, 0, 1, false);
    Vehicle* highway = Vehicle::Spawn(EntityType::Citizen0_3, Vehicle::DriveType::Highway);
    Vehicle* truck = Vehicle::Spawn(EntityType::DeliveryTruckAuto, Vehicle::DriveType::AutoDelivery);
    EXPECT_EQ(staged->GetTransform()->Parent(), map->m_shopStagingRoot.Get());
    EXPECT_EQ(farm->GetTransform()->Parent(), map->m_otherBuildingsRoot.Get());
    EXPECT_EQ(highway->GetTransform()->Parent(), map->m_highwayVehiclesRoot.Get());
    EXPECT_EQ(truck->GetTransform()->Parent(), map->m_vehiclesRoot.Get());
    EXPECT_EQ(map->CreateRoad()->GetTransform()->Parent(), map->m_roadsRoot.Get());

    // A staged building is no part of the city until it leaves the staging parent.
    EXPECT_EQ(staged->m_spawnId, -1);
    EXPECT_EQ(staged->GetName(), "STAGE House1");
    // Only the farm counts so far; the staged house gets its identifier, its name and its place on
    // the lists from MoveBuildingFromStaging.
    EXPECT_EQ(map->GetBuildingCount(), 1);
    map->MoveBuildingFromStaging(staged);
    EXPECT_EQ(staged->GetTransform()->Parent(), map->m_WRPBuildingsRoot.Get());
    EXPECT_EQ(staged->GetName(), "ID" + std::to_string(staged->m_spawnId) + " House1");
    EXPECT_EQ(map->GetBuilding(staged->m_spawnId), staged);
    EXPECT_EQ(map->GetBuildingCount(), 2);
}

TEST_F(MapRegistryTest, TemplatesGiveTheEntityObjects) {
    // The factory is registered under a name that the map is given below, and the value 2 marks
    // the component it made. If Spawn added a Vehicle of its own to the template's object, the
    // component count would rise from 2 to 3.
    platform::TemplateLibrary::Register("TestVehicleTemplate", [] {
        platform::GameObject* root = platform::GameObject::Create("VehicleBase");
        root->AddComponent<Vehicle>()->m_buildingUpgradeBoostRange = 2;
        return root;
    });
    map->m_vehicleBasePrefab = "TestVehicleTemplate";
    Vehicle* car = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
    EXPECT_EQ(car->m_buildingUpgradeBoostRange, 2);
    EXPECT_EQ(car->GetGameObject()->ComponentCount(), 2u);
    // The library is reached through static calls and is not tied to this test's map, so the entry
    // is removed here. EXPECT does not stop the test, so a failed check above still gets to this
    // line.
    platform::TemplateLibrary::Remove("TestVehicleTemplate");
}

} // namespace
