/*
 * Checks how a single car plans and drives its commute on a short street with one house and one
 * workplace. Most cases put the car in a known place, ask for a route with GeneratePath or
 * StartPath, and then look at the ends of the route, the commute status and the building the car
 * is parked at. Others cover buildings that vanish or move, a city without roads, and two cars
 * that block each other. Spawning assigns the buildings and despawning gives their bays back,
 * which is what lets one case run many cars in turn.
 */
#include "CommuteFixture.h"
#include "buildings/BuildingModes.h"
#include "core/Motion.h"
#include "platform/scene/Log.h"

#include <gtest/gtest.h>

namespace vehicle_test {
namespace {

using Status = Vehicle::CommuteStatus;

class CommuteComponentTest : public CommuteFixture {
protected:
    void SetUp() override {
        CommuteFixture::SetUp();
        LayStreet();
        house = PlaceWithBay(EntityType::House2, 60);
        work = PlaceWithBay(EntityType::WorkplaceFood1, 66);
        ASSERT_NE(house, nullptr);
        ASSERT_NE(work, nullptr);
        // An unpowered workplace is not usable as a target, so power is on unless a case takes it
        // away.
        work->SetPowerLevel(1.0f);
    }

    Vehicle* SpawnCommuter() { return Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute); }

    Building* house = nullptr;
    Building* work = nullptr;
};

// What a route is made of at either end: a building's driveway or a plain road tile.
enum class End { Driveway, Road, None };

// A car without a route gives None, which the rows use to say that it stays where it is.
End FirstEnd(const Vehicle& car) {
    const RoadLine* line = car.GetRoadLine();
    return line == nullptr ? End::None : line->Segments().front().IsDriveway() ? End::Driveway : End::Road;
}

End LastEnd(const Vehicle& car) {
    const RoadLine* line = car.GetRoadLine();
    return line == nullptr ? End::None : line->Segments().back().IsDriveway() ? End::Driveway : End::Road;
}

TEST_F(CommuteComponentTest, TheRouteVariantFollowsWhereTheCarStandsAndWhetherItsBuildingIsUsable) {
    enum class Stand { Stranded, ParkedAtHome, OnStreet };
    // Each way of spoiling the workplace has its own expected status, so the rows tell apart why
    // it was refused as well as that it was.
    enum class Spoil { Nothing, Unpowered, Disconnected, Disaster };
    struct Row {
        const char* Name;
        Stand Where;
        WRPType Target;
        Spoil WorkSpoiled;
        End First;
        End Last;
        Status Expected;
    };
    const std::vector<Row> rows = {
        {"stranded, usable workplace: random road to it", Stand::Stranded, WRPType::Work, Spoil::Nothing,
         End::Road, End::Driveway, Status::Ok},
        {"stranded, workplace without power: random drive", Stand::Stranded, WRPType::Work, Spoil::Unpowered,
         End::Road, End::Road, Status::NoPowerAtBuilding},
        {"parked at home, usable workplace: driveway to driveway", Stand::ParkedAtHome, WRPType::Work,
         Spoil::Nothing, End::Driveway, End::Driveway, Status::Ok},
        {"parked at home, workplace cut off: out of the driveway to a random road", Stand::ParkedAtHome,
         WRPType::Work, Spoil::Disconnected, End::Driveway, End::Road, Status::NoRoadToBuilding},
        {"parked at home, target home: stays without a route", Stand::ParkedAtHome, WRPType::Rest,
         Spoil::Nothing, End::None, End::None, Status::Ok},
        {"on the street, usable workplace: from where it stands", Stand::OnStreet, WRPType::Work,
         Spoil::Nothing, End::Road, End::Driveway, Status::Ok},
        {"on the street, fire at the workplace: random drive", Stand::OnStreet, WRPType::Work,
         Spoil::Disaster, End::Road, End::Road, Status::DisasterAtBuilding},
        {"on the street, no leisure building at all", Stand::OnStreet, WRPType::Play, Spoil::Nothing,
         End::Road, End::Road, Status::NoBuilding},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // All three conditions are written for each row, which also undoes what the row before
        // spoiled.
        work->SetPowerLevel(row.WorkSpoiled == Spoil::Unpowered ? 0.0f : 1.0f);
        work->IsConnectedToCity = row.WorkSpoiled != Spoil::Disconnected;
        work->SetDisasterActive(row.WorkSpoiled == Spoil::Disaster);
        Vehicle* car = SpawnCommuter();
        ASSERT_EQ(car->m_buildingRest.Get(), house);
        ASSERT_EQ(car->m_buildingWork.Get(), work);
        if (row.Where == Stand::ParkedAtHome) {
            ParkAt(car, house);
        } else if (row.Where == Stand::OnStreet) {
            StandOnStreet(car, 63);
        }
        // Clears what spawning or placing the car may have left, so the route checked below comes
        // from GeneratePath alone. The row that expects no route depends on this.
        car->SetRoadLine(nullptr);
        Commute(car)->GeneratePath(row.Target);
        EXPECT_EQ(FirstEnd(*car), row.First);
        EXPECT_EQ(LastEnd(*car), row.Last);
        EXPECT_EQ(Commute(car)->CommuteStatus(), row.Expected);
        // In these rows a route that ends in a driveway must end in the workplace's, at x 66;
        // ending at the house would be wrong.
        if (row.Last == End::Driveway) {
            EXPECT_EQ(car->GetRoadLine()->Segments().back().TilePos(), (Vector2i{66, 75}));
        }
        if (row.Where == Stand::OnStreet) {
            // The route has to begin on the tile where the car stands, not at a random road.
            EXPECT_EQ(car->GetRoadLine()->Segments().front().TilePos(), (Vector2i{63, 76}));
        }
        // Staying put also clears the commute target and leaves the car in its bay.
        if (row.First == End::None) {
            EXPECT_EQ(Commute(car)->VehicleCommuteTarget(), WRPType::None);
            EXPECT_EQ(car->ParkedAtBuilding(), house);
        }
        // Gives the bays back, so the car of the next row is assigned the same house and
        // workplace.
        car->Despawn();
        Engine().RunFrame();
    }
}

// A house still dropping into a new place keeps its old connection until its roads are laid there: a car sent
// home meanwhile drives round, with no failed route logged, and is sent on once the house has landed.
TEST_F(CommuteComponentTest, ACarSentToAHouseStillDroppingIntoANewPlaceDrivesRoundWithoutAnError) {
    Vehicle* car = SpawnCommuter();
    ASSERT_EQ(car->m_buildingRest.Get(), house);
    StandOnStreet(car, 63);
    house->IsCardBuilding = true;
    house->SetLanded(Landing::Lifted, Motion::Instant);
    house->Move(Vector2i{60, 70});
    // Lifting was instant, but landing is animated, and no frame runs before the route is asked
    // for, so the house is still in the middle of its drop.
    house->SetLanded(Landing::Landed, Motion::Animated);
    ASSERT_TRUE(house->IsAnimatingLiftDrop());
    ASSERT_TRUE(house->IsConnectedToCity) << "still the flag of its old place";

    // Capturing starts here, so only messages from the route request are looked at.
    platform::LogCapture log;
    Commute(car)->GeneratePath(WRPType::Rest);
    EXPECT_EQ(log.Messages(platform::LogLevel::Error), std::vector<std::string>{});
    EXPECT_EQ(LastEnd(*car), End::Road);
    EXPECT_EQ(Commute(car)->CommuteStatus(), Status::NoRoadToBuilding);
}

TEST_F(CommuteComponentTest, SavedBuildingsThatAreGoneAreDroppedAtInitAndReplaced) {
    VehicleRecord record;
    record.SpawnId = 500;
    record.EntityType = "Citizen0_1";
    record.DriveType = "Commute";
    // One id that exists and one that does not; the leisure id is left unset and stays at -1.
    record.BuildingSpawnIdRest = house->m_spawnId;
    record.BuildingSpawnIdWork = 999;
    platform::LogCapture log;
    Vehicle* car = Vehicle::Spawn(record);
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "building spawnId not found: 999"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "invalid WORK building at startup, SpawnIdWork=999"));
    EXPECT_EQ(car->m_buildingRest.Get(), house);
    EXPECT_EQ(car->m_buildingWork.Get(), work) << "outside a load a replacement is assigned at once";
    EXPECT_EQ(car->m_buildSpawnIdWork, work->m_spawnId);
    EXPECT_EQ(car->m_buildSpawnIdPlay, -1);
    // The bay is booked as well as the reference set, so the house knows about the car that was
    // restored.
    EXPECT_TRUE(house->m_carParks.IsVehicleAssigned(car));
    car->Despawn();
    EXPECT_TRUE(house->IsUnoccupied()) << "despawning gives the bays back";
    EXPECT_TRUE(work->IsUnoccupied());
}

TEST_F(CommuteComponentTest, AHomeTakenAwayWhileTheCarHeadsThereIsReplacedAndTheCarTurnsAtOnce) {
    manager->SetCommuteTarget(WRPType::Rest);
    Vehicle* car = SpawnCommuter();
    StandOnStreet(car, 63);
    // Placed only after the car has taken the first house, so this one is free to serve as the
    // replacement.
    Building* other = PlaceWithBay(EntityType::House2, 69);
    ASSERT_NE(other, nullptr);
    car->StartPath(WRPType::Rest);
    ASSERT_EQ(car->GetRoadLine()->Segments().back().TilePos(), (Vector2i{60, 75}));
    // No frame runs between this call and the checks: the new home and the new route must both be
    // there when it returns.
    house->m_carParks.Deactivate();
    EXPECT_EQ(car->m_buildingRest.Get(), other);
    ASSERT_NE(car->GetRoadLine(), nullptr);
    EXPECT_EQ(car->GetRoadLine()->Segments().back().TilePos(), (Vector2i{69, 75}));
}

TEST_F(CommuteComponentTest, ACarDrivesToItsWorkplaceParksThereAndStaysForTheNextRequest) {
    Vehicle* car = SpawnCommuter();
    StandOnStreet(car, 62);
    car->StartPath(WRPType::Work);
    ASSERT_TRUE(car->IsDriving);
    float slowest = 1.0f;
    // At most 600 frames, or 10 s, so a car that does not arrive ends the loop and fails the check
    // below.
    for (int frame = 0; frame < 600 && car->IsDriving; ++frame) {
        Engine().RunFrame();
        // Asked again after the frame, because the car may have just parked and its scale should
        // then not count towards the slowest one.
        if (car->IsDriving) {
            slowest = std::min(slowest, Commute(car)->GetSpeedScale());
        }
    }
    EXPECT_FALSE(car->IsDriving);
    EXPECT_EQ(car->ParkedAtBuilding(), work);
    EXPECT_EQ(car->TilePos(), (Vector2i{66, 75}));
    EXPECT_EQ(Commute(car)->VehicleCommuteTarget(), WRPType::None);
    EXPECT_NEAR(slowest, 0.2f, 0.05f) << "slowing over the last units, never below a fifth";
    EXPECT_FALSE(Commute(car)->VehicleRequiresRespawn()) << "standing on its own bay's driveway";
    // A request for the building it is already parked at must neither build a route nor start a
    // departure.
    car->StartPath(WRPType::Work);
    EXPECT_EQ(car->GetRoadLine(), nullptr) << "already there";
    EXPECT_FALSE(car->IsDeparting());
}

TEST_F(CommuteComponentTest, ACarWithNoRoadRetriesAtTheDepartureDelayNotEveryFrame) {
    map->DespawnAllVehicles();
    // Walks a RoadList of its own, since despawning a road may change the list that the map keeps.
    for (const platform::Ref<Road>& road : RoadList(map->AllRoads())) {
        if (road != nullptr) {
            road->Despawn();
        }
    }
    // Lets the removal settle before capturing starts, so its messages are not counted as tries.
    Engine().RunFrame();
    platform::LogCapture log;
    Vehicle* car = SpawnCommuter();
    (void)car;
    // 180 frames are 3 s. At one try each 0.5 to 1 s that makes about three to seven, while a try
    // in each frame would log about 180.
    for (int frame = 0; frame < 180; ++frame) {
        Engine().RunFrame();
    }
    const size_t tries = log.Count(platform::LogLevel::Warning);
    EXPECT_GE(tries, 3u) << "retries every 0.5 to 1 s";
    EXPECT_LE(tries, 8u) << "not every frame";
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Warning,
                     "vehicle [" + std::to_string(car->m_spawnId) +
                         "] GeneratePath_RandomToBuilding failed - no suitable start tile (3 attempts)"));
}

TEST_F(CommuteComponentTest, TwoCarsNoseToNoseInOneLaneGetPastEachOtherWithinTheBound) {
    const TileEdgePoint east = RoadLineSegment::GetInPoint({1, 0});
    const TileEdgePoint west = RoadLineSegment::GetOutPoint({1, 0});
    std::vector<TileData> eastward;
    std::vector<TileData> westward;
    for (int x = 59; x <= 67; ++x) {
        eastward.push_back({{x, kStreetY}, east, west, false});
        // Same tiles in reverse order with the two edge points swapped: the same line driven the
        // other way, which is what sets the cars nose to nose.
        westward.insert(westward.begin(), TileData{{x, kStreetY}, west, east, false});
    }
    Vehicle* a = SpawnCommuter();
    Vehicle* b = SpawnCommuter();
    for (auto [car, records] : {std::pair{a, &eastward}, std::pair{b, &westward}}) {
        // Routes and positions are set by hand, because a planned route would not put both cars in
        // one lane. The distance and the transform must agree before driving starts.
        car->SetRoadLine(RoadLine::Create(*records));
        ASSERT_NE(car->GetRoadLine(), nullptr);
        car->m_distanceAlongLine = 0.0f;
        car->SetTransform(*car->GetRoadLine(), 0.0f);
        car->IsDriving = true;
    }
    // They meet in the middle; past it by a car length each, they have got by.
    const float past = a->GetRoadLine()->TotalDistance() * 0.5f + 1.0f;
    int frames = 0;
    // Ends when both cars are past the meeting point; if either stays stuck, the count reaches 600
    // and fails the limit of 360 frames.
    for (; frames < 600 && (a->m_distanceAlongLine < past || b->m_distanceAlongLine < past); ++frames) {
        Engine().RunFrame();
    }
    EXPECT_LT(frames, 6 * 60) << "held for 2 s at most, then collisions are ignored for 1 s";
}

} // namespace
} // namespace vehicle_test
