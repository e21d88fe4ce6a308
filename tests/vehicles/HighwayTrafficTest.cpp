/*
 * Checks the highway's through traffic: when the spawner sends vehicles, and the routes they take.
 * The spawner sends one in its first frame and then draws a gap before each further one. Vehicles
 * drive along one of two routes, one per direction, which are built once and shared, and they
 * despawn at the end. Spawns are told apart by their ids, because the number of vehicles on the
 * road also falls as some leave.
 */
#include "map/RoadLine.h"
#include "platform/math/Random.h"
#include "platform/scene/Log.h"
#include "vehicles/DeliveryFixture.h"
#include "vehicles/HighwayComponent.h"
#include "vehicles/SpawnerHighwayTraffic.h"

#include <algorithm>
#include <cstdint>

#include <gtest/gtest.h>

namespace {

int HighwayVehicles(const Map& map) {
    int count = 0;
    for (const auto& vehicle : map.AllVehicles()) {
        // The list may hold empty entries and vehicles already despawned; neither counts.
        count +=
            vehicle && !vehicle->IsDespawned() && vehicle->m_driveType == Vehicle::DriveType::Highway ? 1 : 0;
    }
    return count;
}

// The newest vehicle is still on its way when the next one comes, so its id counts the spawns.
int64_t NewestSpawnId(const Map& map) {
    int64_t newest = 0;
    for (const auto& vehicle : map.AllVehicles()) {
        newest = vehicle ? std::max(newest, vehicle->m_spawnId) : newest;
    }
    return newest;
}

class HighwayTrafficTest : public delivery_test::DeliveryFixture {
protected:
    void SetUp() override {
        DeliveryFixture::SetUp();
        // A fixed seed makes the random gaps the same in every run.
        platform::Random::InitState(11);
        HighwayComponent::RegisterKind();
    }

    SpawnerHighwayTraffic* CreateSpawner(std::vector<EntityType> pool) {
        auto* created =
            platform::GameObject::Create("SpawnerHighwayTraffic")->AddComponent<SpawnerHighwayTraffic>();
        // Filled before the first frame runs, since a vehicle is due in that frame.
        created->m_vehiclePool = std::move(pool);
        return created;
    }
};

TEST_F(HighwayTrafficTest, AnEmptyPoolMakesNoTrafficAndNoError) {
    platform::LogCapture log;
    CreateSpawner({});
    // Ten seconds, twice the longest gap, so a spawner with vehicles would have sent some.
    Engine().RunFrames(600);
    EXPECT_EQ(HighwayVehicles(*map), 0);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0u);
}

TEST_F(HighwayTrafficTest, AVehicleComesInTheFirstFrameAndThenEveryFewSeconds) {
    SpawnerHighwayTraffic* spawner = CreateSpawner({EntityType::Citizen0_1});
    Engine().RunFrames(1);
    EXPECT_EQ(HighwayVehicles(*map), 1);
    for (int i = 0; i < 20; ++i) {
        const float gap = spawner->Timer();
        EXPECT_GE(gap, 1.5f);
        EXPECT_LE(gap, 5.0f);
        const int64_t before = NewestSpawnId(*map);
        // Frames of 1/60 s: the next vehicle comes in the frame where the gap runs out.
        const int frames = static_cast<int>(gap * 60.0f + 0.999f);
        Engine().RunFrames(frames - 1);
        EXPECT_EQ(NewestSpawnId(*map), before) << "not before the gap ran out";
        Engine().RunFrames(1);
        EXPECT_EQ(NewestSpawnId(*map), before + 1);
    }
}

TEST_F(HighwayTrafficTest, NoTrafficOnTheTitleScreen) {
    Session title;
    Session::SetCurrent(&title);
    CreateSpawner({EntityType::Citizen0_1});
    // In a city the first vehicle would already have come in the first of these frames.
    Engine().RunFrames(120);
    EXPECT_EQ(HighwayVehicles(*map), 0);
}

TEST_F(HighwayTrafficTest, VehiclesShareTwoRoutesAlongTheHighwayRowAndLeaveAtTheirEnd) {
    const ::RoadLine* leftToRight = HighwayComponent::RoadLineLeftToRight(*map);
    const ::RoadLine* rightToLeft = HighwayComponent::RoadLineRightToLeft(*map);
    ASSERT_NE(leftToRight, nullptr);
    ASSERT_NE(rightToLeft, nullptr);
    // Noted after both routes have been requested, so any rise later would mean that a vehicle
    // built its own.
    const int built = HighwayComponent::RoutesBuilt();
    const Vector2i corner = map->GameGridBottomLeftTile();
    // The topmost row of the game grid.
    const int row = corner.y + map->m_gameGridSize.y - 1;
    EXPECT_EQ(leftToRight->SegmentCount(), 70);
    EXPECT_EQ(leftToRight->GetTilePos(0), (Vector2i{corner.x, row}));
    // 70 tiles starting at the corner end at column offset 69, where the opposite direction
    // begins.
    EXPECT_EQ(rightToLeft->GetTilePos(0), (Vector2i{corner.x + 69, row}));

    Vehicle* first = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Highway);
    Vehicle* second = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Highway);
    Engine().RunFrames(2);
    for (Vehicle* vehicle : {first, second}) {
        ASSERT_NE(vehicle->GetRoadLine(), nullptr);
        // Either vehicle may have either route, so only the length is compared, which is the same
        // for both.
        EXPECT_FLOAT_EQ(vehicle->GetRoadLine()->TotalDistance(), leftToRight->TotalDistance());
        EXPECT_TRUE(map->IsOnHighway(vehicle->GetRoadLine()->GetTilePos(0)));
    }
    EXPECT_EQ(HighwayComponent::RoutesBuilt(), built) << "built once, shared by every highway vehicle";
    EXPECT_EQ(HighwayComponent::RoadLineLeftToRight(*map), leftToRight);

    // Turns false once the vehicle is gone, whereas the plain pointer would then dangle; from the
    // long run on, only this reference is looked at.
    const platform::Ref<Vehicle> tracked = first;
    Engine().RunFrames(60);
    ASSERT_TRUE(tracked);
    EXPECT_TRUE(first->IsDriving);
    EXPECT_GT(first->m_distanceAlongLine, 0.0f);
    // 70 tiles at most 6 units a second, with room for the start behind the other car.
    Engine().RunFrames(60 * 30);
    EXPECT_FALSE(tracked) << "despawned at the route's end";
    EXPECT_EQ(HighwayVehicles(*map), 0);
}

} // namespace
