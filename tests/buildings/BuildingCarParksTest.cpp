/*
 * Checks how car parks turn a level's slots into bays, hand those bays to vehicles, lay and clear
 * road around a footprint, and tell whether that road leads to the city. A test either fills a
 * CarParkSite and passes it to Init on a local BuildingCarParks, or lands a House2 and works on
 * the car parks that it owns. Init has to come first, since bays and driveway sides come from its
 * slots. Roads live on the fixture's map, so road tests lay or flag them there and then ask the
 * car parks for their view. The later tests draw the status and count the debug lines, running an
 * engine frame between draws.
 */
#include "buildings/BuildingCarParks.h"

#include "CarParksFixture.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "render/DebugGraphics.h"
#include "vehicles/VehicleComponent.h"

#include <any>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Notes the messages its vehicle gets, and answers a reassignment as the commute component does.
class ReassigningBehaviour : public VehicleComponent {
public:
    // Static because the vehicle creates the component itself and the test holds no pointer to it.
    // SetUp resets both fields; otherwise messages, and a pointer to a local object of an earlier
    // test, would reach the next one.
    static inline std::vector<VehicleMessage> Journal;
    static inline BuildingCarParks* Building = nullptr;

    void Init(Vehicle* baseVehicle) override { m_vehicle = baseVehicle; }
    void Tick() override {}
    void Message(VehicleMessage msg, const std::any& data) override {
        (void)data;
        Journal.push_back(msg);
        // The request goes back to the same car parks while their Deactivate is still running, so
        // AssignVehicle must cope with being called from inside it.
        if (msg == VehicleMessage::ReassignBuildings && Building != nullptr) {
            Building->AssignVehicle(m_vehicle);
        }
    }
    float GetSpeedScale() override { return 1.0f; }

private:
    Vehicle* m_vehicle = nullptr;
};

// The numbers are slot indexes along one side. A side that is left out gets no bays and so is no
// driveway side.
BuildingLevel::CarParks Slots(std::vector<int32_t> front, std::vector<int32_t> back = {},
                              std::vector<int32_t> left = {}, std::vector<int32_t> right = {}) {
    BuildingLevel::CarParks slots;
    slots.m_slotsAlongFrontEdge = std::move(front);
    slots.m_slotsAlongBackEdge = std::move(back);
    slots.m_slotsAlongLeftEdge = std::move(left);
    slots.m_slotsAlongRightEdge = std::move(right);
    return slots;
}

class BuildingCarParksTest : public carparks_test::CarParksFixture {
protected:
    void SetUp() override {
        CarParksFixture::SetUp();
        ReassigningBehaviour::Journal.clear();
        ReassigningBehaviour::Building = nullptr;
    }

    // Sets no Owner, unlike House below, so these car parks stand alone with just a transform, a
    // size and slots.
    CarParkSite SiteAt(Vector2i tile, Vector2i size, BuildingLevel::CarParks slots, int heading = 0) {
        CarParkSite site;
        site.Transform = Site(tile, size, heading);
        site.TileSize = size;
        site.Slots = std::move(slots);
        return site;
    }

    // A landed house whose car parks carry the slots.
    Building* House(Vector2i tile, BuildingLevel::CarParks slots) {
        // A null from Place is passed on to the caller, which has to assert on it before touching
        // m_carParks.
        Building* house = Place(EntityType::House2, tile);
        if (house != nullptr) {
            // TileSize keeps its default here; the ring checks further down treat such a house as
            // a single tile.
            CarParkSite site;
            site.Owner = house;
            site.Transform = house->GetTransform();
            site.Slots = std::move(slots);
            house->m_carParks.Init(site);
        }
        return house;
    }

    int RoadCount() const { return static_cast<int>(map->AllRoads().size()); }

    // The eight neighbours of one tile, corners included and the tile itself left out, which is
    // the full road ring of a 1 x 1 house.
    std::vector<Vector2i> Ring(Vector2i tile) {
        std::vector<Vector2i> ring;
        for (int x = tile.x - 1; x <= tile.x + 1; ++x) {
            for (int y = tile.y - 1; y <= tile.y + 1; ++y) {
                if (x != tile.x || y != tile.y) {
                    ring.push_back({x, y});
                }
            }
        }
        return ring;
    }
};

TEST_F(BuildingCarParksTest, AnUpgradeAddsOnlyNewSlotsAndKeepsEveryVehicle) {
    BuildingCarParks carParks;
    CarParkSite site = SiteAt({50, 50}, {2, 1}, Slots({0, 1}));
    EXPECT_TRUE(carParks.Init(site));
    ASSERT_EQ(carParks.NumBays(), 2);
    EXPECT_EQ(carParks.GetBay(1)->Slot(), 1);
    Vehicle* first = SpawnVehicle({50, 50});
    Vehicle* second = SpawnVehicle({50, 50});
    EXPECT_EQ(carParks.AssignVehicle(first), 0);
    EXPECT_EQ(carParks.AssignVehicle(second), 1);
    // Asking again returns the bay already held, so callers may repeat a request without using up
    // a second bay.
    EXPECT_EQ(carParks.AssignVehicle(second), 1) << "a vehicle keeps its bay and takes no second one";
    EXPECT_FALSE(carParks.HasFreeBay());

    // The new level drops slot 1 from the front and adds two more and one on the left.
    site.Slots = Slots({0, 2, 3}, {}, {0});
    EXPECT_TRUE(carParks.Init(site));
    ASSERT_EQ(carParks.NumBays(), 5);
    EXPECT_EQ(carParks.GetAssignedVehicle(0), first);
    EXPECT_EQ(carParks.GetAssignedVehicle(1), second);
    EXPECT_EQ(carParks.GetBay(2)->Slot(), 2);
    EXPECT_EQ(carParks.GetBay(4)->GetEdge(), Edge::Left);
    EXPECT_EQ(carParks.GetFreeBayId(), 2);
    // Init returns whether it added a bay, so the same site a second time gives false and leaves
    // the assignments alone.
    EXPECT_FALSE(carParks.Init(site)) << "nothing new";
    EXPECT_EQ(carParks.NumVehiclesAssigned(), 2);
}

TEST_F(BuildingCarParksTest, BaysAreHandedOutLowestFirstAndADestroyedVehicleFreesItsBay) {
    BuildingCarParks carParks;
    carParks.Init(SiteAt({50, 50}, {2, 1}, Slots({0, 1, 2})));
    Vehicle* a = SpawnVehicle({50, 50});
    Vehicle* b = SpawnVehicle({50, 50});
    Vehicle* c = SpawnVehicle({50, 50});
    carParks.AssignVehicle(a);
    carParks.AssignVehicle(b);
    // RemoveVehicle returns the id of the bay it freed. Bay 0 is then below the unused bay 2, so
    // the next vehicle gets 0.
    EXPECT_EQ(carParks.RemoveVehicle(a), 0);
    EXPECT_EQ(carParks.AssignVehicle(c), 0);
    EXPECT_EQ(carParks.GetAssignedBay(c), carParks.GetBay(0));
    EXPECT_EQ(carParks.GetAssignedBayId(nullptr), -1);
    EXPECT_EQ(carParks.AssignVehicle(nullptr), -1);

    // A vehicle that disappears never calls RemoveVehicle, so the car parks must drop it
    // themselves. Vehicle b held bay 1, which leaves c in bay 0 as the single entry and 1 as the
    // lowest free id.
    b->Despawn();
    engine.RunFrame();
    EXPECT_EQ(carParks.NumVehiclesAssigned(), 1);
    EXPECT_EQ(carParks.GetFreeBayId(), 1);
    EXPECT_EQ(carParks.AssignedVehicles(), std::vector<Vehicle*>{c});
}

TEST_F(BuildingCarParksTest, BadRequestsAreLoggedAndChangeNothing) {
    Building* house = House({50, 50}, Slots({0}));
    ASSERT_NE(house, nullptr);
    // Starts after the house has landed, so the messages searched below come from the bad requests
    // and not from the set-up.
    platform::LogCapture log;
    Vehicle* stranger = SpawnVehicle({50, 50});
    EXPECT_EQ(house->m_carParks.RemoveVehicle(stranger), -1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "vehicle not assigned"));
    // With one bay the only valid id is 0, so both 1 and -1 are out of range and give null.
    EXPECT_EQ(house->m_carParks.GetBay(1), nullptr);
    EXPECT_EQ(house->m_carParks.GetBay(-1), nullptr);
    // The line identifies the building by spawn id and entity type, which needs car parks with an
    // Owner.
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "building [" + std::to_string(house->m_spawnId) +
                                                            "-House2] NumBays=1, cannot get bay 1"));
    EXPECT_EQ(house->m_carParks.GetAssignedVehicle(5), nullptr);
}

TEST_F(BuildingCarParksTest, ADeactivatedCarParkHandsOutNothingAndSendsItsVehiclesAway) {
    BuildingCarParks carParks;
    carParks.Init(SiteAt({50, 50}, {2, 1}, Slots({0, 1, 2})));
    Vehicle* leaving = SpawnVehicle({50, 50});
    leaving->AddBehaviour<ReassigningBehaviour>();
    // This vehicle gets no behaviour that answers the message, so it still holds bay 1 after the
    // deactivation.
    Vehicle* staying = SpawnVehicle({50, 50});
    carParks.AssignVehicle(leaving);
    carParks.AssignVehicle(staying);
    ReassigningBehaviour::Building = &carParks;

    carParks.Deactivate();
    // Exactly one entry: taking the bay earlier sent this vehicle no message, and Deactivate asks
    // it once. The entry is there without running a frame, so the message is delivered during the
    // call.
    EXPECT_EQ(ReassigningBehaviour::Journal, std::vector<VehicleMessage>{VehicleMessage::ReassignBuildings});
    EXPECT_FALSE(carParks.IsVehicleAssigned(leaving)) << "its answer gave the bay up";
    EXPECT_FALSE(carParks.HasFreeBay());
    EXPECT_EQ(carParks.GetFreeBayId(), -1);
    // Bay 2 was never taken, so it is the deactivation and not a vehicle that makes it unusable.
    EXPECT_FALSE(carParks.IsBayUsable(2));
    EXPECT_EQ(carParks.AssignVehicle(SpawnVehicle({50, 50})), -1);
    // Only handing out stops. Vehicles must still be able to leave, and the returned id is that of
    // the bay held until now.
    EXPECT_EQ(carParks.RemoveVehicle(staying), 1) << "taking bays back still works";
}

TEST_F(BuildingCarParksTest, ConnectivityLooksOnlyAtDrivewaySides) {
    BuildingCarParks none;
    none.Init(SiteAt({40, 50}, {1, 1}, Slots({})));
    // Both start as true, so the false results prove that the call writes its outputs. Without a
    // driveway side the answer is no, not an empty yes.
    bool roads = true;
    bool city = true;
    none.CheckConnectivity(roads, city);
    EXPECT_FALSE(roads);
    EXPECT_FALSE(city);

    BuildingCarParks front;
    front.Init(SiteAt({50, 50}, {2, 1}, Slots({0, 1})));
    front.CheckConnectivity(roads, city);
    EXPECT_FALSE(roads);
    EXPECT_FALSE(city);
    // At heading 0 the front of this 2 x 1 site is the row y = 51, so these two tiles cover the
    // whole driveway side.
    Road* left = Road::Spawn({50, 51});
    Road::Spawn({51, 51});
    front.CheckConnectivity(roads, city);
    EXPECT_TRUE(roads) << "the sides without bays need no road";
    EXPECT_FALSE(city);
    // The flag is set by hand here, which tests the car parks' reading of it apart from the map's
    // own connection search.
    for (const platform::Ref<Road>& road : map->AllRoads()) {
        road->IsCityRoad = true;
    }
    front.CheckConnectivity(roads, city);
    EXPECT_TRUE(roads);
    EXPECT_TRUE(city);
    EXPECT_TRUE(front.IsFullRoadConnected(Edge::Front));
    EXPECT_FALSE(front.IsDrivewayEdge(Edge::Back));
    // One front tile off the city network is enough to lose the city connection, even though (51,
    // 51) still has it.
    left->IsCityRoad = false;
    front.CheckConnectivity(roads, city);
    EXPECT_FALSE(city);
}

TEST_F(BuildingCarParksTest, SlotsGainedAtAnUpgradeMakeTheirSideADrivewaySide) {
    BuildingCarParks carParks;
    CarParkSite site = SiteAt({50, 50}, {1, 1}, Slots({}));
    // This first Init leaves no driveway side at all. The second one has to add the front to them,
    // or its missing road would go unnoticed.
    carParks.Init(site);
    site.Slots = Slots({0});
    EXPECT_TRUE(carParks.Init(site));
    bool roads = true;
    bool city = true;
    carParks.CheckConnectivity(roads, city);
    EXPECT_FALSE(roads) << "a front without road cannot count as connected";
    EXPECT_TRUE(carParks.IsDrivewayEdge(Edge::Front));
}

TEST_F(BuildingCarParksTest, RoadsAroundAFootprintCloseAtTheCorners) {
    BuildingCarParks carParks;
    carParks.Init(SiteAt({50, 50}, {2, 1}, Slots({0}), 90));
    // The first count is of sides that have bays, the second of those whose tiles all carry road.
    // Only the front has a bay here, so both end at 1.
    int driveways = 0;
    int full = 0;
    EXPECT_TRUE(carParks.CreateRoadsAlongEdges(driveways, full));
    EXPECT_EQ(driveways, 1);
    EXPECT_EQ(full, 1);
    // Turned, the footprint is (50, 50) and (50, 51): the ring has 2 x (1 + 2) + 4 tiles.
    EXPECT_EQ(RoadCount(), 10);
    // These two rows are the short ends with their corners, six of the ten tiles. The other four
    // lie beside the footprint at x = 49 and x = 51.
    for (int x = 49; x <= 51; ++x) {
        EXPECT_TRUE(map->IsRoad({x, 49}) && map->IsRoad({x, 52})) << x;
    }
    // The result says whether any road was laid, so a repeated call on a closed ring gives false.
    EXPECT_FALSE(carParks.CreateRoadsAlongEdges()) << "nothing more to lay";
}

TEST_F(BuildingCarParksTest, ACornerNeedsRoadOnBothFlanksAndAFreeTile) {
    // A 1 x 1 without bays: its sides still get road. One corner holds a house, one flank of another
    // corner is taken by a second house.
    ASSERT_NE(Place(EntityType::House2, {51, 51}), nullptr);
    ASSERT_NE(Place(EntityType::House2, {50, 48}), nullptr);
    BuildingCarParks carParks;
    carParks.Init(SiteAt({50, 50}, {1, 1}, Slots({})));
    carParks.CreateRoadsAlongEdges();
    EXPECT_TRUE(map->IsRoad({49, 51})) << "front-left";
    EXPECT_TRUE(map->IsRoad({49, 49})) << "back-left";
    EXPECT_TRUE(map->IsRoad({51, 49})) << "back-right";
    EXPECT_FALSE(map->IsRoad({51, 51})) << "never into a building";
    // Four sides and three corners make seven, as the fourth corner is held by a house. The house
    // at (50, 48) stands one tile outside the ring and takes no tile from it.
    EXPECT_EQ(RoadCount(), 7);

    BuildingCarParks noFlank;
    noFlank.Init(SiteAt({60, 50}, {1, 1}, Slots({})));
    // This house stands on the front tile, so neither front corner has road on both flanks,
    // although the left and right sides do. The back corners are not affected.
    ASSERT_NE(Place(EntityType::House2, {60, 51}), nullptr);
    noFlank.CreateRoadsAlongEdges();
    EXPECT_FALSE(map->IsRoad({59, 51}));
    EXPECT_FALSE(map->IsRoad({61, 51}));
    EXPECT_TRUE(map->IsRoad({59, 49}));
}

TEST_F(BuildingCarParksTest, AHouseBesideTheStartingRoadIsConnectedByItsOwnFront) {
    Road::Spawn(Map::kStartingRoadTile);
    Road::Spawn({65, 83});
    map->RefreshRoadModelsAndConnections();
    BuildingCarParks house;
    // The footprint covers x = 63 to 64 and y = 80 to 81, so its front is (63, 82) and (64, 82).
    house.Init(SiteAt({63, 80}, {2, 2}, Slots({0, 1, 2, 3})));
    int driveways = 0;
    int full = 0;
    EXPECT_TRUE(house.CreateRoadsAlongEdges(driveways, full));
    EXPECT_EQ(full, 1);
    EXPECT_TRUE(map->IsRoad({63, 82}) && map->IsRoad({64, 82}));
    // Connections are refreshed after the front road is down and before connectivity is read, so
    // that the new tiles are part of the network.
    map->RefreshRoadModelsAndConnections();
    bool roads = false;
    bool city = false;
    house.CheckConnectivity(roads, city);
    EXPECT_TRUE(roads);
    EXPECT_TRUE(city);
    int needed = -1;
    int made = -1;
    // Nothing needs a link, so the call lays no road and returns false. The count starts at -1 to
    // show that 0 was really written.
    EXPECT_FALSE(house.CreateRoadsForCityConnection(needed, made));
    EXPECT_EQ(needed, 0);
}

TEST_F(BuildingCarParksTest, AnUnconnectedHouseIsConnectedThroughNewRoad) {
    int needed = -1;
    int made = -1;
    BuildingCarParks none;
    none.Init(SiteAt({40, 50}, {1, 1}, Slots({})));
    // Without a driveway side there is nothing to link, so zero sides are needed even though this
    // site has no way to the city.
    EXPECT_FALSE(none.CreateRoadsForCityConnection(needed, made));
    EXPECT_EQ(needed, 0);

    // The entrance road reaches the gate; the house two tiles away from the play grid's top gets its
    // front road from landing and a path to the entrance.
    Road::Spawn({65, 83});
    map->RefreshRoadModelsAndConnections();
    BuildingCarParks house;
    house.Init(SiteAt({62, 79}, {1, 1}, Slots({0})));
    house.CreateRoadsAlongEdges();
    // Each flag starts opposite to the expected answer, so a call that wrote nothing would fail
    // here.
    bool roads = false;
    bool city = true;
    house.CheckConnectivity(roads, city);
    ASSERT_TRUE(roads);
    // The front road exists but does not touch the entrance road. Without this gap the connection
    // test below would have nothing to build.
    ASSERT_FALSE(city);
    EXPECT_TRUE(house.CreateRoadsForCityConnection(needed, made));
    // The counts are of sides: one driveway side lacked a link and one was linked.
    EXPECT_EQ(needed, 1);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(house.IsFullRoadConnected(Edge::Front));
    house.CheckConnectivity(roads, city);
    EXPECT_TRUE(city);
    // Once the link exists a further call finds no side in need and lays nothing.
    EXPECT_FALSE(house.CreateRoadsForCityConnection(needed, made));
    EXPECT_EQ(needed, 0);
}

TEST_F(BuildingCarParksTest, TheCleanUpKeepsWhatOtherHousesNeedAndTheirWayToTheGate) {
    Building* leaving = House({40, 60}, Slots({0}));
    Building* staying = House({60, 79}, Slots({0}));
    ASSERT_NE(leaving, nullptr);
    ASSERT_NE(staying, nullptr);
    leaving->m_carParks.CreateRoadsAlongEdges();
    staying->m_carParks.CreateRoadsAlongEdges();
    // The staying house's way to the gate: up to the top row, along it to the starting road, the gate.
    RoadLine({60, 81}, {60, 82});
    RoadLine({61, 82}, {65, 82});
    Road::Spawn({65, 83});
    // Belongs to neither house nor to the way to the gate, so the clean-up is expected to take it
    // as well.
    Road* stray = Road::Spawn({45, 45});
    map->RefreshRoadModelsAndConnections();
    // Roads were added after the house's own were laid, so its edge status is brought up to date
    // before the clean-up relies on it.
    staying->m_carParks.RefreshStatusOfEdges();
    ASSERT_TRUE(staying->m_carParks.IsFullRoadConnected(Edge::Front));
    const platform::Ref<Road> strayRef = stray;

    platform::LogCapture log;
    EXPECT_TRUE(leaving->m_carParks.DestroyAssociatedRoads());
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
    for (const Vector2i tile : Ring({40, 60})) {
        EXPECT_FALSE(map->IsRoad(tile)) << tile.x << "," << tile.y;
    }
    for (const Vector2i tile : Ring({60, 79})) {
        EXPECT_TRUE(map->IsRoad(tile)) << tile.x << "," << tile.y;
    }
    // These tiles touch neither ring. They survive only because the staying house needs them to
    // reach the gate.
    for (int x = 61; x <= 65; ++x) {
        EXPECT_TRUE(map->IsRoad({x, 82})) << x;
    }
    EXPECT_TRUE(map->IsRoad({60, 81}));
    EXPECT_FALSE(map->IsRoad({45, 45}));
    EXPECT_FALSE(leaving->m_carParks.DestroyAssociatedRoads()) << "nothing left to take";
}

TEST_F(BuildingCarParksTest, AWayToTheGateOverTilesWithoutRoadIsLoggedInFull) {
    Building* house = House({60, 79}, Slots({0}));
    ASSERT_NE(house, nullptr);
    house->m_carParks.CreateRoadsAlongEdges();
    RoadLine({60, 81}, {60, 82});
    RoadLine({61, 82}, {65, 82});
    // No road on the gate's tile, where every search to the gate ends.
    for (const platform::Ref<Road>& road : map->AllRoads()) {
        road->IsCityRoad = true;
        road->TempWorkData = false;
    }
    house->m_carParks.RefreshStatusOfEdges();
    ASSERT_TRUE(house->m_carParks.IsFullRoadConnected(Edge::Front));

    platform::LogCapture log;
    house->m_carParks.MarkAssociatedRoads();
    const std::vector<std::string> errors = log.Messages(platform::LogLevel::Error);
    // One message for the whole path, not one for each tile without road.
    ASSERT_EQ(errors.size(), 1u);
    const std::string& message = errors[0];
    // A search limited to position 0 is a test for the beginning of the text. The nine tiles are
    // the front tile (60, 80), two up to (60, 82), five along to (65, 82) and the gate.
    EXPECT_EQ(
        message.rfind("non-road tiles found in generated path (total path length = 9)\ntilePath[0]=", 0), 0u)
        << message;
    // Index 8 is the last of nine, so its presence shows that the list was not cut short.
    EXPECT_NE(message.find("tilePath[8]="), std::string::npos) << message;
    EXPECT_NE(message.find("isRoad=False\n"), std::string::npos) << message;
    EXPECT_TRUE(map->GetRoad(Vector2i{63, 82})->TempWorkData) << "the road tiles are still marked";
}

// What the car parks draw in this frame: the one-frame lines, then the kept marks they show.
std::vector<DebugGraphics::Line> Drawn(const BuildingCarParks& carParks) {
    std::vector<DebugGraphics::Line> lines = DebugGraphics::Lines();
    const DebugGraphicsKeptLines& kept = carParks.MissingRoadMarkLines();
    // Kept marks stay stored while the blink hides them, so they count as drawn only when they are
    // shown.
    if (kept.IsShown()) {
        for (const DebugGraphics::PlacedLine& placed : kept.Lines()) {
            lines.push_back(placed.Source);
        }
    }
    return lines;
}

TEST_F(BuildingCarParksTest, MissingRoadMarksBlinkOnTheDrivewaySides) {
    BuildingCarParks carParks;
    carParks.Init(SiteAt({50, 50}, {2, 1}, Slots({0, 1})));
    CarParkDrawState state;
    state.Resting = true;
    carParks.DrawStatus(state);
    // One red mark per front tile, nothing for the sides without bays.
    ASSERT_EQ(Drawn(carParks).size(), 2u);
    EXPECT_EQ(Drawn(carParks)[0].Col, platform::Color::Red());

    // A new frame drops the one-frame lines of the previous draw, which would otherwise be counted
    // again.
    engine.RunFrame();
    // Road on one of the two front tiles leaves a single mark, the one for (50, 51).
    Road::Spawn({51, 51});
    carParks.DrawStatus(state);
    EXPECT_EQ(Drawn(carParks).size(), 1u);

    engine.RunFrame();
    state.ShowParkingBays = true;
    carParks.DrawStatus(state);
    // The remaining mark, and per bay the magenta driveway and the white line to its road tile.
    EXPECT_EQ(Drawn(carParks).size(), 1u + 2u * 2u);

    engine.RunFrame();
    // One front tile still lacks road, so it is the lifted state alone that suppresses the mark.
    state.Resting = false;
    state.ShowParkingBays = false;
    carParks.DrawStatus(state);
    EXPECT_TRUE(Drawn(carParks).empty()) << "a lifted normal model draws nothing";

    BuildingCarParks none;
    none.Init(SiteAt({60, 50}, {1, 1}, Slots({})));
    state.Resting = true;
    state.Greybox = true;
    none.DrawStatus(state);
    EXPECT_TRUE(Drawn(none).empty());
}

// The marks are found once and kept while nothing moves: a road that goes, or a building that moves, must
// show at once.
TEST_F(BuildingCarParksTest, MissingRoadMarksFollowRoadsAndTheBuilding) {
    BuildingCarParks carParks;
    const CarParkSite site = SiteAt({50, 50}, {2, 1}, Slots({0, 1}));
    carParks.Init(site);
    Road* road = Road::Spawn({51, 51});
    CarParkDrawState state;
    state.Resting = true;
    carParks.DrawStatus(state);
    ASSERT_EQ(Drawn(carParks).size(), 1u);
    const platform::Vector3 before = Drawn(carParks)[0].Start;

    engine.RunFrame();
    carParks.DrawStatus(state);
    ASSERT_EQ(Drawn(carParks).size(), 1u) << "drawn again every frame";
    EXPECT_EQ(Drawn(carParks)[0].Start, before);

    engine.RunFrame();
    // No frame runs between the despawn and the draw, so marks kept from before would still number
    // one instead of two.
    road->Despawn();
    carParks.DrawStatus(state);
    EXPECT_EQ(Drawn(carParks).size(), 2u) << "the despawned road's tile is marked again";

    engine.RunFrame();
    // The site is const, but its Transform is only pointed to and can still move. The car parks
    // follow it without another Init.
    site.Transform->SetPosition(site.Transform->Position() + platform::Vector3(0.0f, 0.0f, 10.0f));
    carParks.DrawStatus(state);
    ASSERT_EQ(Drawn(carParks).size(), 2u);
    EXPECT_NEAR(Drawn(carParks)[0].Start.z - before.z, 10.0f, 1e-4f) << "the marks move with it";
}

// Shown for 0.8 of every second of scaled time, hidden for the rest, frame by frame as before the marks
// were kept.
TEST_F(BuildingCarParksTest, MissingRoadMarksBlinkFourFifthsOfEverySecond) {
    BuildingCarParks carParks;
    carParks.Init(SiteAt({50, 50}, {1, 1}, Slots({0})));
    CarParkDrawState state;
    state.Resting = true;
    int shown = 0;
    int hidden = 0;
    for (int frame = 0; frame < 120; ++frame) {
        engine.RunFrame();
        // Drawn after the frame has advanced the time, so the car parks and the expectation below
        // use the same clock value.
        carParks.DrawStatus(state);
        // A scaled time of 2.5 leaves 0.5 and the marks show; 2.9 leaves 0.9 and they are hidden.
        const bool expected = std::fmod(platform::Time::ScaledTimeAsDouble(), 1.0) < 0.8;
        ASSERT_EQ(carParks.MissingRoadMarkLines().IsShown(), expected) << "frame " << frame;
        (expected ? shown : hidden) += 1;
    }
    // Both phases must have occurred, or marks that never blink could pass the loop.
    EXPECT_GT(shown, 0);
    EXPECT_GT(hidden, 0);
}

} // namespace
