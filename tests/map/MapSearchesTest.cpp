/*
 * Checks what the map answers about its contents: whether a footprint is free, and which tiles,
 * vehicles, roads and buildings match a request. Each test builds a small scene on the fixture's
 * map, queries it and compares exact results, so in the list checks a changed iteration order
 * fails just as a wrong member does. Some state outlives a query: the overlay colours in
 * BuildingGrid, the random generator, the vehicle list the map hands out and the static message
 * journal. Tests that touch it clear, reseed or reread it in a deliberate order.
 */
#include "MapFixture.h"
#include "buildings/BuildingGrid.h"
#include "platform/math/Random.h"

#include <any>
#include <string>
#include <utility>
#include <vector>

namespace {

using map_test::MapFixture;
using platform::Color;

using MapSearchesTest = MapFixture;

// Notes every message a vehicle broadcasts, with the vehicle's spawn identifier.
class RecordingBehaviour : public VehicleComponent {
public:
    // Static, so messages to different vehicles land in one list and their relative order can be
    // compared. It outlives a vehicle, so it is cleared right before the call under test.
    static inline std::vector<std::pair<int64_t, VehicleMessage>> Journal;

    void Init(Vehicle* baseVehicle) override { m_vehicle = baseVehicle; }
    void Tick() override {}
    void Message(VehicleMessage msg, const std::any& data) override {
        (void)data;
        Journal.emplace_back(m_vehicle->m_spawnId, msg);
    }
    float GetSpeedScale() override { return 1.0f; }

private:
    Vehicle* m_vehicle = nullptr;
};

// Neither sorts nor filters, so comparing the result with an expected vector also checks order,
// length and repeated entries.
template <typename T>
std::vector<T*> Live(const std::vector<platform::Ref<T>>& list) {
    std::vector<T*> result;
    for (const auto& entry : list) {
        result.push_back(entry.Get());
    }
    return result;
}

TEST_F(MapSearchesTest, FootprintTestBlocksOnBuildingsAndTheStartingRoadButListsRoads) {
    Building* house = Place(EntityType::House2, {45, 50});
    Building* works = Place(EntityType::WorkplacePower1, {50, 50});
    ASSERT_NE(house, nullptr);
    ASSERT_NE(works, nullptr);
    Road* left = Road::Spawn({40, 50});
    Road* right = Road::Spawn({41, 50});

    struct Case {
        const char* Name;
        FootprintBounds Bounds;
        Vector2i Tile;
        Vector2i Size;
        // The building whose own tiles count as free; with null, its tiles block like those of any
        // other building.
        const Building* Check;
        bool Vacant;
        std::vector<Building*> Blocking;
        std::vector<Road*> Roads;
    };
    // The play grid spans x 30 to 99 and y 41 to 82, and the starting road tile is (65, 82). So 2
    // x 2 at (64, 81) touches that tile with its far corner, (60, 40) misses the play grid by one
    // row, and 2 x 2 at (129, 129) reaches column 130, outside the full grid. The 3 x 3 at (49,
    // 49) covers all four tiles of the 2 x 2 works. The 6 x 3 at (40, 49) ends at column 45, so it
    // takes in both roads and the house.
    const Case cases[] = {
        {"starting road tile", FootprintBounds::PlayGrid, {64, 81}, {2, 2}, nullptr, false, {}, {}},
        {"starting road tile outside play-only",
         FootprintBounds::FullGrid,
         {65, 82},
         {1, 1},
         nullptr,
         false,
         {},
         {}},
        {"roads never block", FootprintBounds::PlayGrid, {40, 50}, {2, 2}, nullptr, true, {}, {left, right}},
        {"own tiles are free", FootprintBounds::PlayGrid, {45, 50}, {1, 1}, house, true, {}, {}},
        {"another building blocks", FootprintBounds::PlayGrid, {45, 50}, {1, 1}, nullptr, false, {house}, {}},
        {"a blocker is listed once",
         FootprintBounds::PlayGrid,
         {49, 49},
         {3, 3},
         nullptr,
         false,
         {works},
         {}},
        {"blockers and roads together",
         FootprintBounds::PlayGrid,
         {40, 49},
         {6, 3},
         nullptr,
         false,
         {house},
         {left, right}},
        {"below the play grid", FootprintBounds::PlayGrid, {60, 40}, {1, 1}, nullptr, false, {}, {}},
        {"full grid only", FootprintBounds::FullGrid, {60, 40}, {1, 1}, nullptr, true, {}, {}},
        {"past the full grid", FootprintBounds::FullGrid, {129, 129}, {2, 2}, nullptr, false, {}, {}},
        {"no tiles at all", FootprintBounds::PlayGrid, {0, 0}, {0, 0}, nullptr, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each list starts with a stale null entry. Live would keep it, so the comparisons below
        // pass only if the call empties the lists before filling them.
        BuildingList blocking{nullptr};
        RoadList roads{nullptr};
        EXPECT_EQ(map->IsVacantForBuilding(c.Bounds, c.Tile, c.Size, c.Check, &blocking, &roads,
                                           FootprintOverlay::Leave),
                  c.Vacant);
        EXPECT_EQ(Live(blocking), c.Blocking);
        EXPECT_EQ(Live(roads), c.Roads);
    }
    // Six tiles of which one is the house: the test itself still says no.
    EXPECT_FALSE(map->IsVacantForBuilding(FootprintBounds::PlayGrid, {45, 49}, {2, 3}, nullptr, nullptr,
                                          nullptr, FootprintOverlay::Leave));
}

TEST_F(MapSearchesTest, OverlayCellsAreTurnedIntoTheBuildingsOwnGrid) {
    // House1 is 2 x 3 in its own grid; the blocked tile is always world offset (1, 0) of the footprint.
    struct Case {
        int QuarterTurns;
        Vector2i RedCell;
    };
    // For a world offset (wx, wy) the building's own cell is (wx, wy) unturned, (1 - wy, wx) after
    // one quarter turn, (1 - wx, 2 - wy) after two and (wy, 2 - wx) after three. Putting in (1, 0)
    // gives the four cells listed.
    const Case cases[] = {{0, {1, 0}}, {1, {1, 1}}, {2, {0, 2}}, {3, {0, 1}}};
    ASSERT_NE(Place(EntityType::House2, {51, 50}), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("quarter turns " + std::to_string(c.QuarterTurns));
        Building* moving = Building::Spawn(EntityType::House1, 0, 1, false);
        moving->Rotate90(c.QuarterTurns);
        // The colours are shared between cases, so those of the previous turn must go first.
        BuildingGrid::ClearColors();
        const int applied = BuildingGrid::ApplyCount();
        EXPECT_FALSE(map->IsVacantForBuilding(FootprintBounds::PlayGrid, {50, 50}, moving->TileSize(), moving,
                                              nullptr, nullptr, FootprintOverlay::Paint));
        EXPECT_EQ(BuildingGrid::ApplyCount(), applied + 1);
        int red = 0;
        int orange = 0;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 2; ++x) {
                const Color cell = BuildingGrid::GetColor(x, y);
                if (Vector2i(x, y) == c.RedCell) {
                    EXPECT_EQ(cell, Color::Red()) << Vector2i(x, y).ToString();
                    ++red;
                } else {
                    // Orange marks a free tile in a footprint that fails elsewhere; red is kept
                    // for the blocked tile.
                    EXPECT_EQ(cell, Map::ColorOrange) << Vector2i(x, y).ToString();
                    ++orange;
                }
            }
        }
        EXPECT_EQ(red, 1);
        EXPECT_EQ(orange, 5);
        // The building's own grid has no column 2. After one or three quarter turns the world
        // footprint is three tiles wide, so painting by world offset would colour this cell.
        EXPECT_EQ(BuildingGrid::GetColor(2, 0), Color::Clear());

        // Somewhere free every cell turns green.
        EXPECT_TRUE(map->IsVacantForBuilding(FootprintBounds::PlayGrid, {60, 60}, moving->TileSize(), moving,
                                             nullptr, nullptr, FootprintOverlay::Paint));
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 2; ++x) {
                EXPECT_EQ(BuildingGrid::GetColor(x, y), Color::Green());
            }
        }
        moving->Despawn();
    }
}

TEST_F(MapSearchesTest, FootprintScratchListHoldsEveryTileInRowOrder) {
    ASSERT_NE(Place(EntityType::House2, {41, 50}), nullptr);
    map->IsVacantForBuilding(FootprintBounds::PlayGrid, {40, 50}, {2, 2}, nullptr, nullptr, nullptr,
                             FootprintOverlay::Paint);
    const std::vector<Map::TileAvailability>& tiles = map->TileAvailabilities();
    ASSERT_EQ(tiles.size(), 4u);
    // Columns are X, Y and available, with X running fastest. The house at (41, 50) is offset (1,
    // 0) from the footprint's corner, so the second entry is blocked, and the scan still goes on
    // to record the rest.
    const int expected[4][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 1}, {1, 1, 1}};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(tiles[k].X, expected[k][0]);
        EXPECT_EQ(tiles[k].Y, expected[k][1]);
        EXPECT_EQ(tiles[k].Available, expected[k][2] == 1);
    }
}

TEST_F(MapSearchesTest, VacantSearchListsEveryFittingCornerOfThePlayGrid) {
    // The marker must survive in front: results are appended, so a caller that reuses a vector
    // clears it first.
    std::vector<Vector2i> found{{-9, -9}};
    map->FindAllVacantTilePositionsInPlayGrid(nullptr, found, {1, 1});
    ASSERT_EQ(found.size(), 1u + 70 * 42 - 1);
    EXPECT_EQ(found[0], Vector2i(-9, -9));
    EXPECT_EQ(found[1], Vector2i(30, 41));
    EXPECT_EQ(found[2], Vector2i(31, 41));
    EXPECT_EQ(found.back(), Vector2i(99, 82));

    Building* house = Place(EntityType::WorkplacePower1, {40, 50});
    ASSERT_NE(house, nullptr);
    found.clear();
    // A 2 x 2 footprint has 70 - 1 by 42 - 1 possible corners. The starting road at (65, 82) lies
    // in the top row, so only corners (64, 81) and (65, 81) cover it. The 2 x 2 building at (40,
    // 50) is touched from x 39 to 41 and y 49 to 51, which is nine corners.
    map->FindAllVacantTilePositionsInPlayGrid(nullptr, found, {2, 2});
    // 69 x 41 corners, less two over the starting road and nine over the building.
    EXPECT_EQ(found.size(), 69u * 41u - 2u - 9u);
    found.clear();
    // Naming the building as the one to ignore gives its nine corners back.
    map->FindAllVacantTilePositionsInPlayGrid(house, found, {2, 2});
    EXPECT_EQ(found.size(), 69u * 41u - 2u);

    // The first size is one row too tall and the second one column too wide. The third fits
    // exactly once, at (30, 41), but then covers the starting road.
    for (Vector2i size : {Vector2i{1, 43}, Vector2i{71, 1}, Vector2i{70, 42}}) {
        found.clear();
        map->FindAllVacantTilePositionsInPlayGrid(nullptr, found, size);
        EXPECT_TRUE(found.empty()) << size.ToString();
    }
}

TEST_F(MapSearchesTest, VehiclesInRangeFillTheSharedListRowByRow) {
    Vehicle* a = SpawnVehicle({50, 50});
    Vehicle* b = SpawnVehicle({51, 50});
    Vehicle* c = SpawnVehicle({49, 51});
    SpawnVehicle({50, 52});
    Vehicle* e = SpawnVehicle({50, 49});
    Vehicle* second = SpawnVehicle({50, 50});

    // Range 1 is the 3 x 3 square around the tile, diagonals included, which is why c at (49, 51)
    // counts and the vehicle at (50, 52) does not. Rows go from low y to high, and vehicles
    // sharing a tile keep their spawn order.
    const VehicleList& first = map->GetVehiclesInRange({50, 50}, 1);
    EXPECT_EQ(Live(first), (std::vector<Vehicle*>{e, a, second, b, c}));
    // The same list object is refilled, so the earlier reference now shows the new result. Code
    // that needs two results at once must copy the first.
    const VehicleList& again = map->GetVehiclesInRange({51, 50}, 0);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(Live(first), (std::vector<Vehicle*>{b}));

    Vehicle* corner = SpawnVehicle({0, 0});
    // Tiles at -1 are skipped here, and the next query lies wholly outside the grid and yields an
    // empty list.
    EXPECT_EQ(Live(map->GetVehiclesInRange({0, 0}, 1)), (std::vector<Vehicle*>{corner}));
    EXPECT_TRUE(map->GetVehiclesInRange({300, 300}, 2).empty());
}

TEST_F(MapSearchesTest, UpgradeBoostReachesVehiclesWithinTheTemplateRange) {
    Vehicle* near =
        SpawnVehicle({55, 55}, Vehicle::DriveType::RewardDelivery, EntityType::DeliveryTruckReward1);
    Vehicle* edge = SpawnVehicle({45, 45});
    Vehicle* far = SpawnVehicle({56, 50});
    // The range is 5 tiles on each axis: (55, 55) is in although its straight distance is about 7,
    // while (56, 50) is 6 columns away and out. The delivery truck shows that the boost is not
    // limited to commuters.
    map->BoostVehiclesInUpgradeRange({50, 50});
    EXPECT_TRUE(near->HappinessBoostActive());
    EXPECT_TRUE(edge->HappinessBoostActive());
    EXPECT_FALSE(far->HappinessBoostActive());
}

TEST_F(MapSearchesTest, RandomRoadPieceStartsAtARandomIndexAndWraps) {
    EXPECT_EQ(map->GetRandomRoadPiece(RoadPick::Any), nullptr);
    std::vector<Road*> roads = RoadLine({40, 50}, {44, 50});
    // This sixth road lies one row above the play grid and must not be a candidate: the expected
    // indices below are drawn from five roads only.
    Road::Spawn({65, 83});
    // Draws the start index the map is about to draw, then seeds again so that the map's own draw
    // repeats it. Call it directly before each query, because a query uses up the generator state;
    // some calls below ignore the result and only want the reseeding.
    const auto startIndex = [](uint32_t seed) {
        platform::Random::InitState(seed);
        const int start = platform::Random::Range(0, 5);
        platform::Random::InitState(seed);
        return start;
    };
    // Expected result of a wrapping walk: from start 4 with roads 1 and 3 accepted it tries 4, 0,
    // then 1 and returns road 1.
    const auto firstFrom = [&](int start, auto&& accept) -> Road* {
        for (int k = 0; k < 5; ++k) {
            Road* road = roads[static_cast<size_t>((start + k) % 5)];
            if (accept(road)) {
                return road;
            }
        }
        return nullptr;
    };
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        // The previous seed left roads 1 and 3 marked, and the null result below needs none.
        for (Road* road : roads) {
            road->IsCityRoad = false;
        }
        int start = startIndex(seed);
        EXPECT_EQ(map->GetRandomRoadPiece(RoadPick::Any), roads[static_cast<size_t>(start)]);
        startIndex(seed);
        EXPECT_EQ(map->GetRandomRoadPiece(RoadPick::MustBeConnectedToCity), nullptr);

        roads[1]->IsCityRoad = true;
        roads[3]->IsCityRoad = true;
        start = startIndex(seed);
        const auto isCity = [](Road* road) {
            return road->IsCityRoad;
        };
        EXPECT_EQ(map->GetRandomRoadPiece(RoadPick::MustBeConnectedToCity), firstFrom(start, isCity));

        // Every city road holds a vehicle: the first city road met is the fallback.
        Vehicle* onOne = SpawnVehicle(roads[1]->TilePos());
        Vehicle* onThree = SpawnVehicle(roads[3]->TilePos());
        start = startIndex(seed);
        EXPECT_EQ(map->GetRandomRoadPiece(RoadPick::MustBeConnectedToCity | RoadPick::PreferVehicleFree),
                  firstFrom(start, isCity));
        // Road 3 is now the only city road without a vehicle, so it must win from any start index.
        onThree->Despawn();
        startIndex(seed);
        EXPECT_EQ(map->GetRandomRoadPiece(RoadPick::MustBeConnectedToCity | RoadPick::PreferVehicleFree),
                  roads[3]);
        onOne->Despawn();
    }
}

TEST_F(MapSearchesTest, PopulationAndVehicleCountsGoByDriveType) {
    // With no vehicles the mean is defined as 0 rather than a division by zero.
    EXPECT_FLOAT_EQ(map->CalculateOverallVehicleHappiness(), 0.0f);
    Vehicle* first = SpawnVehicle({50, 50});
    first->HappinessLevel = 0.2f;
    Vehicle* second = SpawnVehicle({50, 50}, Vehicle::DriveType::Commute, EntityType::Citizen0_2);
    second->HappinessLevel = 0.6f;
    SpawnVehicle({60, 83}, Vehicle::DriveType::QueueCommute, EntityType::Citizen0_3);
    SpawnVehicle({60, 84}, Vehicle::DriveType::LeaveCity, EntityType::Citizen0_4);
    SpawnVehicle({60, 89}, Vehicle::DriveType::Highway, EntityType::Citizen0_5);
    SpawnVehicle({61, 83}, Vehicle::DriveType::AutoDelivery, EntityType::DeliveryTruckAuto);
    SpawnVehicle({62, 83}, Vehicle::DriveType::RewardDelivery, EntityType::DeliveryTruckReward1);
    SpawnVehicle({63, 83}, Vehicle::DriveType::RewardDelivery, EntityType::DeliveryTruckReward1);

    EXPECT_EQ(map->GetCityPopulation(), 2);
    EXPECT_EQ(map->GetCityAndQueuePopulation(), 2);
    EXPECT_EQ(map->GetVehicleCount(), 8);
    EXPECT_EQ(map->GetVehicleCount(Vehicle::DriveType::Commute), 2);
    EXPECT_EQ(map->GetVehicleCount(EntityType::DeliveryTruckReward1), 2);
    EXPECT_EQ(map->GetVehicleCount(EntityType::Citizen0_2, Vehicle::DriveType::Commute), 1);
    // The one Citizen0_3 is queueing, so type and drive type must both match to count.
    EXPECT_EQ(map->GetVehicleCount(EntityType::Citizen0_3, Vehicle::DriveType::Commute), 0);
    EXPECT_EQ(map->GetAutoDeliveryVehicleCount(), 1);
    EXPECT_EQ(map->GetRewardDeliveryVehicleCount(), 2);
    EXPECT_EQ(map->GetAllCommuteVehicles(), (std::vector<Vehicle*>{first, second}));
    EXPECT_EQ(map->GetFirstCommuteVehicle(), first);
    // The mean of the two commuters: (0.2 + 0.6) / 2.
    EXPECT_FLOAT_EQ(map->CalculateOverallVehicleHappiness(), 0.4f);

    struct Presence {
        EntityType Type;
        bool OnMap;
    };
    // Commuting, queueing and leaving citizens count as on the map. A citizen on the highway, a
    // delivery truck and a type never spawned do not.
    for (Presence p :
         {Presence{EntityType::Citizen0_1, true}, Presence{EntityType::Citizen0_3, true},
          Presence{EntityType::Citizen0_4, true}, Presence{EntityType::Citizen0_5, false},
          Presence{EntityType::DeliveryTruckAuto, false}, Presence{EntityType::Citizen1_1, false}}) {
        EXPECT_EQ(map->IsCitizenOnMap(p.Type), p.OnMap) << platform::EnumToString(p.Type);
    }

    map->DespawnAllVehiclesOfType(EntityType::DeliveryTruckReward1);
    EXPECT_EQ(map->GetRewardDeliveryVehicleCount(), 0);
    EXPECT_EQ(map->GetVehicleCount(), 6);
    map->DespawnAllVehicles();
    EXPECT_EQ(map->GetVehicleCount(), 0);
    // The tile lookup must forget the vehicles too; both commuters stood here.
    EXPECT_TRUE(map->GetVehicles(Vector2i{50, 50}).empty());
}

TEST_F(MapSearchesTest, BuildingSearchesReadRolesBaysAndResources) {
    Building* power = Place(EntityType::WorkplacePower1, {40, 50});
    Building* food = Place(EntityType::WorkplaceFood1, {43, 50});
    Building* morePower = Place(EntityType::WorkplacePower2, {45, 50});
    Building* home = Place(EntityType::House2, {47, 50});
    ASSERT_TRUE(power && food && morePower && home);

    EXPECT_EQ(map->FindResourceBuildings(ResourceType::Power), (std::vector<Building*>{power, morePower}));
    EXPECT_EQ(map->FindResourceBuildings(ResourceType::Food), (std::vector<Building*>{food}));
    EXPECT_TRUE(map->FindResourceBuildings(ResourceType::Roads).empty());

    EXPECT_EQ(map->FindCommuteBuildingWithFreeCarPark(WRPType::Work), nullptr);
    EXPECT_EQ(map->FindCommuteBuildingWithFreeCarPark(WRPType::Play), nullptr);
    // Work bays come to 2 + 1 + 0 = 3, since morePower is left without any.
    power->m_carParks.SetBayCount(2);
    food->m_carParks.SetBayCount(1);
    home->m_carParks.SetBayCount(3);
    EXPECT_EQ(map->GetTotalDriveways(WRPType::Work), 3);
    EXPECT_EQ(map->GetTotalDriveways(WRPType::Rest), 3);
    EXPECT_EQ(map->GetTotalDriveways(WRPType::Play), 0);

    Vehicle* worker = SpawnVehicle({50, 50});
    // One commuter needs a bay of each kind, so 3 Work and 3 Rest bays do not make up for 0 Play
    // bays.
    EXPECT_FALSE(map->HasEnoughDrivewaysForPopulation());
    Place(EntityType::Recreation1, {50, 55})->m_carParks.SetBayCount(1);
    EXPECT_TRUE(map->HasEnoughDrivewaysForPopulation());

    // Fills both bays of power. As morePower has none, food holds the only free work bay and must
    // be found whatever the seed.
    power->m_carParks.AssignVehicle(worker);
    power->m_carParks.AssignVehicle(SpawnVehicle({50, 50}));
    for (uint32_t seed = 0; seed < 6; ++seed) {
        platform::Random::InitState(seed);
        EXPECT_EQ(map->FindCommuteBuildingWithFreeCarPark(WRPType::Work), food);
    }
    EXPECT_EQ(map->GetFirstUnoccupiedCommuteBuilding(), food);
    food->m_carParks.AssignVehicle(worker);
    // A building without bays has nobody in them.
    EXPECT_EQ(map->GetFirstUnoccupiedCommuteBuilding(), morePower);
    EXPECT_EQ(map->FindCommuteBuildingWithFreeCarPark(WRPType::Work), nullptr);
}

TEST_F(MapSearchesTest, LeastHappyCitizensChooseTheirBuildingsFirst) {
    std::vector<Vehicle*> cars;
    // The two cars at 0.5 are there to test ties: cars 0 and 2 must keep their spawn order, giving
    // 3, 1, 0, 2, 4.
    for (float happiness : {0.5f, 0.2f, 0.5f, 0.1f, 0.9f}) {
        Vehicle* car = SpawnVehicle({50, 50});
        car->HappinessLevel = happiness;
        car->AddBehaviour<RecordingBehaviour>();
        cars.push_back(car);
    }
    RecordingBehaviour::Journal.clear();
    map->AssignVehiclesToBuildings(true);
    const std::vector<std::pair<int64_t, VehicleMessage>> expected = {
        {cars[3]->m_spawnId, VehicleMessage::AssignBuildings},
        {cars[1]->m_spawnId, VehicleMessage::AssignBuildings},
        {cars[0]->m_spawnId, VehicleMessage::AssignBuildings},
        {cars[2]->m_spawnId, VehicleMessage::AssignBuildings},
        {cars[4]->m_spawnId, VehicleMessage::AssignBuildings},
    };
    EXPECT_EQ(RecordingBehaviour::Journal, expected);
}

} // namespace
