/*
 * Puts vehicles on short routes and checks the speed factors for traffic, corners and damaged
 * road, then movement along the line and the rules for departing. Cases about motion use
 * PlaceAt(), which sets a vehicle driving at a chosen distance without any departure. Cases about
 * departures call StartPath() and let a JournalBehaviour hook supply the route.
 * CollisionSpeedScale() is more than a query: it can push the car back and stop it, so the order
 * in which cars are asked matters.
 */
#include "VehicleFixture.h"
#include "buildings/LoadingController.h"
#include "map/Road.h"
#include "platform/math/Random.h"
#include "platform/scene/Engine.h"
#include "render/DebugGraphics.h"

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace vehicle_test {
namespace {

using DriveType = Vehicle::DriveType;

// A straight road east along row 50 from x 40 to 50, and vehicles placed on a route along it. The vehicles
// have no data, so they keep the standard car's extents: front and back 0.42 from the centre.
class VehicleDrivingTest : public VehicleFixture {
protected:
    static constexpr float kFront = 0.42f;

    void SetUp() override {
        VehicleFixture::SetUp();
        RoadLine({40, 50}, {50, 50});
    }

    // The leading :: picks the route class, because the fixture's own RoadLine(), which lays road
    // tiles, hides that name here. For the default range the route has 11 tiles, and Create() also
    // gets (39, 50) and (51, 50), one step beyond each end. Being static, it can be called from
    // hooks that capture nothing.
    static std::unique_ptr<::RoadLine> Straight(int fromX = 40, int toX = 50) {
        std::vector<Vector2i> tiles;
        for (int x = fromX; x <= toX; ++x) {
            tiles.push_back({x, 50});
        }
        return ::RoadLine::Create(tiles, {fromX - 1, 50}, {toX + 1, 50});
    }

    // The distance is given twice because SetTransform() takes it as an argument: the field drives
    // later movement, the transform sets position, box and tile now. Vehicles spawned earlier get
    // lower spawn ids, so the order of calls decides which car counts as the older.
    Vehicle* PlaceAt(float distance, DriveType driveType = DriveType::Highway) {
        Vehicle* vehicle = Vehicle::Spawn(EntityType::Citizen0_1, driveType);
        vehicle->SetRoadLine(Straight());
        vehicle->m_distanceAlongLine = distance;
        vehicle->SetTransform(*vehicle->GetRoadLine(), distance);
        vehicle->IsDriving = true;
        return vehicle;
    }
};

TEST_F(VehicleDrivingTest, TheCollisionFactorFollowsTheSquaredGapToTheCarAhead) {
    struct Row {
        float Gap;
        float Factor;
        bool PushedBack;
    };
    // The factor is the inverse lerp of the squared gap from 0.5 to 4; under the front extent squared the
    // car also backs off.
    for (const Row& row : std::vector<Row>{{2.5f, 1.0f, false},
                                           {2.0f, 1.0f, false},
                                           {1.5f, 0.5f, false},
                                           {0.5f, 0.0f, false},
                                           {0.3f, 0.0f, true}}) {
        Vehicle* behind = PlaceAt(3.0f);
        // The gap runs from the rear car's front to the centre of the car ahead. For 1.5 the
        // square is 2.25, and (2.25 - 0.5) / 3.5 = 0.5. For 0.3 the square is 0.09, below 0.42
        // squared = 0.1764, so the car backs off too.
        Vehicle* ahead = PlaceAt(3.0f + kFront + row.Gap);
        behind->m_speed = 5.0f;
        EXPECT_NEAR(behind->CollisionSpeedScale(), row.Factor, 1e-3f) << row.Gap;
        if (row.PushedBack) {
            // The push is 1 to 1.2 times the overlap: for a gap of 0.3, between 0.12 and 0.144.
            const float pushed = 3.0f - behind->m_distanceAlongLine;
            EXPECT_GE(pushed, (kFront - row.Gap) * 1.0f - 1e-4f);
            EXPECT_LE(pushed, (kFront - row.Gap) * 1.2f + 1e-4f);
            EXPECT_EQ(behind->m_speed, 0.0f);
        } else {
            EXPECT_FLOAT_EQ(behind->m_distanceAlongLine, 3.0f) << row.Gap;
        }
        EXPECT_FLOAT_EQ(ahead->CollisionSpeedScale(), 1.0f) << "nothing ahead of the front car";
        // Both cars must be gone before the next row, or they would stand in the way of its pair.
        behind->Despawn();
        ahead->Despawn();
        Engine().RunFrame();
    }
}

TEST_F(VehicleDrivingTest, OfTwoOverlappingCarsOnlyTheOlderBacksOffNeverBehindTheStart) {
    Vehicle* older = PlaceAt(0.2f);
    Vehicle* younger = PlaceAt(0.3f);
    ASSERT_LT(older->m_spawnId, younger->m_spawnId);
    older->m_speed = 4.0f;
    // The younger is asked first, while the overlap still exists; asking the older moves it back.
    // Only one of the two gives way, since both would otherwise stand still.
    EXPECT_FLOAT_EQ(younger->CollisionSpeedScale(), 1.0f) << "the younger ignores the older it overlaps";
    EXPECT_FLOAT_EQ(older->CollisionSpeedScale(), 0.0f);
    EXPECT_EQ(older->m_speed, 0.0f);
    EXPECT_FLOAT_EQ(older->m_distanceAlongLine, 0.0f) << "pushed back by at least 0.42 from 0.2, held at 0";
}

TEST_F(VehicleDrivingTest, ACarPushedBackByTwoCarsInOneCheckIsPlacedWhereItsLastPushLeftIt) {
    Vehicle* behind = PlaceAt(3.0f);
    PlaceAt(3.0f + kFront + 0.3f);
    PlaceAt(3.0f + kFront + 0.1f);
    behind->m_speed = 5.0f;
    EXPECT_FLOAT_EQ(behind->CollisionSpeedScale(), 0.0f);
    // The bound is 0.24 back. The car at gap 0.3 alone could push by at most 0.144, so the nearer
    // car must have had its effect as well.
    ASSERT_LT(behind->m_distanceAlongLine, 3.0f - 2.0f * (kFront - 0.3f)) << "pushed back by both";
    const platform::Vector3 position = behind->Position();
    const auto box = behind->BoxPoints2D();
    const platform::Vector3 lookAhead = behind->CollisionLookAheadPos;
    const Vector2i tile = behind->TilePos();
    // Placing the car afresh at its stored distance must change nothing. Position, look-ahead
    // point, tile and box are compared exactly, so a value left over from before the last push
    // would show.
    behind->SetTransform(*behind->GetRoadLine(), behind->m_distanceAlongLine);
    EXPECT_EQ(behind->Position(), position);
    EXPECT_EQ(behind->CollisionLookAheadPos, lookAhead);
    EXPECT_EQ(behind->TilePos(), tile);
    for (size_t i = 0; i < box.size(); ++i) {
        EXPECT_EQ(behind->BoxPoints2D()[i], box[i]) << "corner " << i;
    }
}

TEST_F(VehicleDrivingTest, ParkedOrStandingCarsAndVehiclesWithoutASegmentAreNoObstacle) {
    Vehicle* behind = PlaceAt(3.0f);
    Vehicle* ahead = PlaceAt(4.0f);
    // The gap from the front is 4 - 3.42 = 0.58, whose square of about 0.34 would give a factor of
    // 0. A result of 1 therefore shows that the other car is not counted at all.
    ahead->IsDriving = false;
    EXPECT_FLOAT_EQ(behind->CollisionSpeedScale(), 1.0f);
    ahead->IsDriving = true;
    // Now the car ahead drives again and the asking car is the one without a place on the road.
    behind->SetTransformInvalid();
    EXPECT_FLOAT_EQ(behind->CollisionSpeedScale(), 1.0f);
    EXPECT_EQ(behind->TilePos(), Invalid::TilePos);
}

TEST_F(VehicleDrivingTest, TheCornerFactorSlowsOnlyWhereTheRoadBends) {
    Vehicle* straight = PlaceAt(2.0f);
    EXPECT_NEAR(straight->CornerSpeedScale(), 1.0f, 1e-4f);
    // North from (40, 50) to (40, 53), then east: the look-ahead point 4 ahead lies off to the side.
    RoadLine({40, 51}, {40, 53});
    RoadLine({41, 53}, {43, 53});
    const std::vector<Vector2i> tiles = {{40, 50}, {40, 51}, {40, 52}, {40, 53},
                                         {41, 53}, {42, 53}, {43, 53}};
    Vehicle* turning = Vehicle::Spawn(EntityType::Citizen0_1, DriveType::Highway);
    turning->SetRoadLine(::RoadLine::Create(tiles, {40, 49}, {44, 53}));
    turning->SetTransform(*turning->GetRoadLine(), 1.5f);
    const float factor = turning->CornerSpeedScale();
    // The factor must clearly drop for the bend yet not go below 0.2, so a car never stops for a
    // corner.
    EXPECT_LT(factor, 0.9f);
    EXPECT_GE(factor, 0.2f);
}

TEST_F(VehicleDrivingTest, SpeedRisesByTheAccelerationButDropsAtOnce) {
    Vehicle* car = PlaceAt(1.0f);
    Engine().RunFrame();
    EXPECT_NEAR(car->m_speed, 5.0f / 60.0f, 1e-4f) << "acceleration 5 per second";
    // At 5 per second the speed passes 6 after 1.2 s, so two seconds in all are enough to reach
    // the cap.
    Engine().RunFrames(119);
    EXPECT_FLOAT_EQ(car->m_speed, 6.0f) << "capped at the top speed";
    // A quarter of the top speed of 6 is 1.5, reached in a single frame with no deceleration ramp.
    JournalBehaviour::SpeedScale = 0.25f;
    Engine().RunFrame();
    EXPECT_FLOAT_EQ(car->m_speed, 1.5f) << "braking is immediate";
}

TEST_F(VehicleDrivingTest, TheCollisionSwitchDrawsEachDrivingCarsBoxAndRayOnlyWhileOn) {
    building_test::LoadingController controller;
    Vehicle* behind = PlaceAt(1.0f);
    PlaceAt(2.5f);
    // The lines last only for their frame: keep a copy of what the frame drew.
    std::vector<DebugGraphics::Line> drawn;
    const int hook =
        Engine().AddFrameHook(platform::FramePhase::EndOfFrame, [&drawn] { drawn = DebugGraphics::Lines(); });
    const auto count = [&drawn](platform::Color colour) {
        int n = 0;
        for (const DebugGraphics::Line& line : drawn) {
            n += line.Col == colour && line.Width == 0.02f ? 1 : 0;
        }
        return n;
    };

    Engine().RunFrame();
    EXPECT_TRUE(drawn.empty()) << "switched off";

    controller.VehicleCollision = true;
    Engine().RunFrame();
    // Per car: each of the four edges with its tick.
    EXPECT_EQ(count(platform::Color::Red()), 4);
    // Two cars with an edge and a tick each make four lines per colour; every edge of the box has
    // its own colour.
    EXPECT_EQ(count(platform::Color::Green()), 4);
    EXPECT_EQ(count(platform::Color::Blue()), 4);
    EXPECT_EQ(count(platform::Color::Yellow()), 4);
    for (const DebugGraphics::Line& line : drawn) {
        EXPECT_NEAR(line.Start.y, 0.5625f, 1e-4f) << "half a unit above the road's top";
        EXPECT_NEAR(line.End.y, 0.5625f, 1e-4f);
    }
    controller.VehicleCollision = false;
    Engine().RunFrame();
    EXPECT_TRUE(drawn.empty());
    // The hook writes to a local vector, so it must be removed before the test returns. The last
    // part below also fills that vector itself.
    Engine().RemoveFrameHook(hook);

    controller.VehicleCollision = true;
    // The look-ahead ray, 3 long before its height part is dropped.
    behind->CollisionSpeedScale();
    drawn = DebugGraphics::Lines();
    ASSERT_EQ(count(platform::Color::White()), 1);
    for (const DebugGraphics::Line& line : drawn) {
        if (line.Col == platform::Color::White()) {
            EXPECT_NEAR((line.End - line.Start).Magnitude(), 3.0f, 0.05f);
        }
    }
}

TEST_F(VehicleDrivingTest, ALoopWrapsItsDistanceAndAnOpenRouteStopsAtItsEnd) {
    Vehicle* open = PlaceAt(0.0f);
    const float total = open->GetRoadLine()->TotalDistance();
    // At speed 6 a frame covers 0.1, so from 0.05 before the end the car would overshoot by 0.05.
    // The open route holds it at the end, while the loop below carries the 0.05 over to its start.
    open->m_distanceAlongLine = total - 0.05f;
    open->m_speed = 6.0f;
    Engine().RunFrame();
    EXPECT_FLOAT_EQ(open->m_distanceAlongLine, total);

    Vehicle* looping = Vehicle::Spawn(EntityType::Citizen0_1, DriveType::Highway);
    const std::vector<Vector2i> tiles = {{40, 50}, {41, 50}, {42, 50}};
    looping->SetRoadLine(::RoadLine::CreateLoop(tiles));
    ASSERT_TRUE(looping->GetRoadLine()->IsLoop());
    const float loopTotal = looping->GetRoadLine()->TotalDistance();
    looping->m_distanceAlongLine = loopTotal - 0.05f;
    looping->SetTransform(*looping->GetRoadLine(), looping->m_distanceAlongLine);
    looping->IsDriving = true;
    looping->m_speed = 6.0f;
    Engine().RunFrame();
    EXPECT_NEAR(looping->m_distanceAlongLine, 0.05f, 1e-3f);
}

TEST_F(VehicleDrivingTest, AWaitingDepartureIsHeldOnlyByAnOlderVehicleOnItsFirstTile) {
    // The hook hands over a route when the journal shows this entry, in place of a route search.
    // The route starts at (41, 50), the tile the other car occupies.
    JournalBehaviour::Hook = [](Vehicle& vehicle, const std::string& entry) {
        if (entry == "2:Message1") {
            vehicle.SetRoadLine(Straight(41, 50));
        }
    };
    Vehicle* older = Vehicle::Spawn(EntityType::Citizen0_2, DriveType::Highway);
    // The older car gets only a tile, with no route and no driving, so the tile alone is what
    // blocks the departure.
    older->SetTilePos({41, 50});
    Vehicle* waiting = Vehicle::Spawn(EntityType::Citizen0_1, DriveType::Highway);
    waiting->StartPath(WRPType::None);
    EXPECT_FALSE(waiting->IsDriving);
    Engine().RunFrames(30);
    EXPECT_FALSE(waiting->IsDriving) << "an older car stands on the first tile";
    // Once the tile is free, the waiting car notices within 15 frames, a quarter of a second,
    // without a new StartPath().
    older->SetTilePos(Invalid::TilePos);
    Engine().RunFrames(15);
    EXPECT_TRUE(waiting->IsDriving);
    waiting->Despawn();
    older->Despawn();
    Engine().RunFrame();

    Vehicle* first = Vehicle::Spawn(EntityType::Citizen0_3, DriveType::Highway);
    Vehicle* younger = Vehicle::Spawn(EntityType::Citizen0_4, DriveType::Highway);
    younger->SetTilePos({41, 50});
    first->StartPath(WRPType::None);
    EXPECT_TRUE(first->IsDriving) << "a younger car does not hold it back";
}

// The same blocked first tile as for the highway vehicle above, but with the Commute drive type
// the older car does not delay the start.
TEST_F(VehicleDrivingTest, ACommuterThatIsNotParkedLeavesAtOnce) {
    JournalBehaviour::Hook = [](Vehicle& vehicle, const std::string& entry) {
        if (entry == "1:Message1") {
            vehicle.SetRoadLine(Straight(41, 50));
        }
    };
    Vehicle* older = Vehicle::Spawn(EntityType::Citizen0_2, DriveType::Highway);
    older->SetTilePos({41, 50});
    Vehicle* commuter = Vehicle::Spawn(EntityType::Citizen0_1, DriveType::Commute);
    commuter->StartPath(WRPType::Work);
    EXPECT_TRUE(commuter->IsDriving);
    EXPECT_EQ(commuter->TilePos(), (Vector2i{41, 50}));
}

TEST_F(VehicleDrivingTest, ADepartureWithoutARouteRetriesUntilABehaviourFindsOne) {
    int attempts = 0;
    JournalBehaviour::Hook = [&attempts](Vehicle& vehicle, const std::string& entry) {
        // The first condition counts each matching entry, whichever branch follows, so the second
        // must not count again. Attempts one and two report a failure, and the third sets the
        // route.
        if (entry == "2:Message1" && ++attempts == 3) {
            vehicle.SetRoadLine(Straight(41, 50));
        } else if (entry == "2:Message1") {
            vehicle.OnRouteFailure("has no route to the highway");
        }
    };
    platform::LogCapture log;
    Vehicle* car = Vehicle::Spawn(EntityType::Citizen0_1, DriveType::Highway);
    car->StartPath(WRPType::None);
    EXPECT_FALSE(car->IsDriving);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "vehicle [" + std::to_string(car->m_spawnId) + "] has no route to the highway"));
    // The first attempt is made inside StartPath(). A retry comes between half a second and a
    // second later: not by frame 28, but by frame 62, and the third by frame 124. Once the car
    // drives, the count stays at 3.
    Engine().RunFrames(28);
    EXPECT_EQ(attempts, 1) << "no retry before half a second";
    Engine().RunFrames(34);
    EXPECT_GE(attempts, 2) << "retried within a second";
    Engine().RunFrames(62);
    EXPECT_EQ(attempts, 3);
    EXPECT_TRUE(car->IsDriving);
}

TEST_F(VehicleDrivingTest, ADamagedTileSlowsTheCarUntilItLeavesIt) {
    Road* damaged = map->GetRoad(Vector2i{44, 50});
    ASSERT_NE(damaged, nullptr);
    damaged->SetDamaged(Road::DamageType::Damaged);
    // A tile is one unit long and the route begins at the west edge of x 40, so distance 3.5 is on
    // tile 43, 4.5 on the damaged 44 and 5.5 on 45. The flag is renewed by SetTransform(), which
    // is why the car is placed again before each check.
    Vehicle* car = PlaceAt(3.5f);
    EXPECT_FLOAT_EQ(car->DamageSpeedScale(), 1.0f);
    car->SetTransform(*car->GetRoadLine(), 4.5f);
    EXPECT_TRUE(car->OnDamagedRoad);
    EXPECT_FLOAT_EQ(car->DamageSpeedScale(), 0.1f);
    car->SetTransform(*car->GetRoadLine(), 5.5f);
    EXPECT_FALSE(car->OnDamagedRoad);
    EXPECT_FLOAT_EQ(car->DamageSpeedScale(), 1.0f);
}

} // namespace
} // namespace vehicle_test
