/*
 * Plays whole scenarios in a booted city to check how vehicles reach it: citizens' cars that queue
 * at the gate, and a reward truck that parks in a bay. Each test enters a fresh slot, changes the
 * city inside a frame through RunFrameCalling, then runs frames until the vehicles have settled.
 * Positions are read as distance along a road line, and the offered icon is read from the
 * vehicle's info widget. Both kinds of vehicle are finally told to leave and followed until they
 * are gone.
 */
#include "buildings/Building.h"
#include "hud/UIInfo.h"
#include "map/Map.h"
#include "map/RoadLine.h"
#include "services/GameTime.h"
#include "support/Scenario.h"
#include "support/TaskDialogTaps.h"
#include "vehicles/CollectComponent.h"
#include "vehicles/DeliveryComponent.h"
#include "vehicles/QueueComponent.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/Vehicle.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using scenario::Scenario;

double Now() {
    return GameTime::Instance->CityLifeTime();
}

// The collect icon the vehicle's info widget was last asked for; null when hidden.
platform::SpritePtr CollectIconOf(const Vehicle& vehicle) {
    // The cast gives null both for a missing widget and for one of another type, so either counts
    // as no icon.
    const auto* info = dynamic_cast<const UIInfo*>(vehicle.InfoWidget());
    if (info == nullptr || info->GetRequested().group != UIInfo::Group::Collect) {
        return nullptr;
    }
    return info->GetRequested().iconSprite;
}

// The cars at the gate in spawn order; highway traffic passes meanwhile.
std::vector<Vehicle*> QueuedCars() {
    std::vector<Vehicle*> cars;
    for (const platform::Ref<Vehicle>& ref : Map::Instance->AllVehicles()) {
        if (ref != nullptr && ref->m_driveType == Vehicle::DriveType::QueueCommute) {
            cars.push_back(ref.Get());
        }
    }
    return cars;
}

// Null when the car carries no queue component; callers that are not sure check before using it.
const QueueComponent* QueueOf(const Vehicle& car) {
    return dynamic_cast<const QueueComponent*>(car.QueueComp());
}

// A new city in Normal mode with nobody in it: the shipped table times every arrival 20 to 40 s after the
// one before while city and queue hold fewer than three, and the queue holds three.
TEST(CitizenArrivalsTest, InNormalModeThreeCarsQueueAtTheGateWithinTheTablesTimesAndAFourthWaits) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    SpawnerCitizenVehicles& spawner = *SpawnerCitizenVehicles::Instance;
    ASSERT_EQ(Map::Instance->GetCityPopulation(), 0);
    scenario.RunFrameCalling([&] { spawner.m_spawnMode = SpawnerCitizenVehicles::SpawnMode::Normal; });
    // Taken after the frame that switched the mode, so the first gap is measured from the moment
    // arrivals could begin.
    double previous = Now();

    std::vector<double> gaps;
    while (spawner.NumQueuedCars() < 3) {
        const int queued = spawner.NumQueuedCars();
        // The limit is 45 s at 60 frames a second, a little more than the longest gap of 40 s, so
        // a missing arrival fails here instead of looping forever.
        ASSERT_TRUE(scenario.RunUntil([&] { return spawner.NumQueuedCars() > queued; }, 60 * 45));
        gaps.push_back(Now() - previous);
        previous = Now();
    }
    ASSERT_EQ(gaps.size(), 3u);
    for (double gap : gaps) {
        // Arrivals are noticed only at the end of a frame, so the bounds are widened by 0.05 s,
        // which is three frames.
        EXPECT_GE(gap, 20.0 - 0.05);
        EXPECT_LE(gap, 40.0 + 0.05);
    }
    EXPECT_FALSE(spawner.IsScheduledToArrive()) << "a full queue times no arrival";

    // Another 40 s is the longest gap in the table, so an arrival wrongly timed for a fourth car
    // would have shown up by now.
    scenario.RunFrames(60 * 40);
    ASSERT_EQ(spawner.NumQueuedCars(), 3) << "the fourth citizen waits";
    EXPECT_EQ(Map::Instance->GetVehicleCount(Vehicle::DriveType::QueueCommute), 3);
    EXPECT_FALSE(spawner.IsScheduledToArrive());
    // The first tutorial task holds the front car's icon until its description is read.
    ASSERT_TRUE(scenario::ReadTaskDialog(scenario));
    scenario.RunFrames(1);
    const Vector2i gate = Map::Instance->GateTilePos();
    const Vehicle* front = spawner.FrontOfQueue();
    ASSERT_NE(front, nullptr);
    for (const Vehicle* car : QueuedCars()) {
        const QueueComponent* queue = QueueOf(*car);
        ASSERT_NE(queue, nullptr);
        EXPECT_FALSE(car->IsDriving);
        EXPECT_EQ(car->TilePos().x, gate.x) << "on the entrance road";
        // Each place in the queue is 1.8 further back from the end of the line: position 0 stands
        // at the very end, position 2 stands 3.6 short of it.
        EXPECT_FLOAT_EQ(car->m_distanceAlongLine, car->GetRoadLine()->TotalDistance() -
                                                      1.8f * static_cast<float>(queue->QueuePosition()));
        const bool isFront = car == front;
        EXPECT_EQ(queue->QueuePosition() == 0, isFront);
        EXPECT_EQ(CollectIconOf(*car) != nullptr, isFront) << "only the front car offers its citizen";
    }
    EXPECT_EQ(front->TilePos(), (Vector2i{gate.x, gate.y + 1}));
    EXPECT_EQ(CollectIconOf(*front), front->m_newCitizenSprite);
    ASSERT_NE(front->m_newCitizenSprite, nullptr);
}

// Cars placed at the gate as a load does stand at their places at once; turning the front one away sends
// it off the map and moves the others up one place each.
TEST(CitizenArrivalsTest, CarsSnappedToTheGateStandAtTheirPlacesAndMoveUpWhenTheFrontCarIsTurnedAway) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    SpawnerCitizenVehicles& spawner = *SpawnerCitizenVehicles::Instance;
    scenario.RunFrameCalling([&] {
        for (EntityType type : {EntityType::Citizen0_1, EntityType::Citizen0_2, EntityType::Citizen0_3}) {
            // A failed assertion here leaves only the lambda, so the count after the frame is what
            // stops the test if a spawn did not succeed.
            ASSERT_GE(spawner.Spawn(type, true), 0);
        }
    });
    ASSERT_EQ(spawner.NumQueuedCars(), 3);
    bool onHighway = false;
    // The condition returns false on purpose: it serves as a probe that looks at the cars in each
    // of the 30 frames, and running out of frames is the expected end.
    scenario.RunUntil(
        [&] {
            for (const Vehicle* car : QueuedCars()) {
                onHighway = onHighway || (car->IsPlacedInWorld() && car->IsOnHighway());
            }
            return false;
        },
        30);
    EXPECT_FALSE(onHighway) << "no drive in along the highway";
    std::vector<float> before;
    const std::vector<Vehicle*> queue = QueuedCars();
    ASSERT_EQ(queue.size(), 3u);
    for (Vehicle* car : queue) {
        const float total = car->GetRoadLine()->TotalDistance();
        // Stored as the distance left to the end of the line, which makes the front car 0 whatever
        // the length of the road.
        before.push_back(total - car->m_distanceAlongLine);
        EXPECT_FALSE(car->IsDriving);
    }
    EXPECT_NEAR(before[0], 0.0f, 1e-4f);
    EXPECT_NEAR(before[1], 1.8f, 1e-4f);
    EXPECT_NEAR(before[2], 3.6f, 1e-4f);

    // The reference becomes null once the vehicle is destroyed, which a raw pointer could not
    // tell, so it is taken while the car still exists.
    const platform::Ref<Vehicle> leaving(queue[0]);
    scenario.RunFrameCalling([&] {
        // The message is sent twice to show that leaving is counted once: a second removal would
        // leave one car in the queue instead of two.
        queue[0]->SendMessage(VehicleMessage::LeaveCity);
        queue[0]->SendMessage(VehicleMessage::LeaveCity);
    });
    EXPECT_EQ(spawner.NumQueuedCars(), 2);
    EXPECT_EQ(spawner.FrontOfQueue(), queue[1]);
    EXPECT_EQ(QueueOf(*queue[2])->QueuePosition(), 1);
    // Both cars must have stopped before their distances mean anything; while they drive up, they
    // are somewhere between the old place and the new one.
    ASSERT_TRUE(scenario.RunUntil([&] { return !queue[1]->IsDriving && !queue[2]->IsDriving; }, 600));
    EXPECT_NEAR(queue[1]->GetRoadLine()->TotalDistance() - queue[1]->m_distanceAlongLine, 0.0f, 1e-4f);
    EXPECT_NEAR(queue[2]->GetRoadLine()->TotalDistance() - queue[2]->m_distanceAlongLine, 1.8f, 1e-4f);
    ASSERT_TRUE(scenario.RunUntil([&] { return leaving.Get() == nullptr; }, 60 * 30)) << "gone off the map";
}

// The delivery buildings of a new city: a reward truck drives in from the highway and parks in bay 0 of the
// building over (62, 86); its icon shows only once it stands there.
TEST(CitizenArrivalsTest, ARewardTruckDrivesFromTheHighwayIntoItsBayAndOnlyThenShowsItsIcon) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    Building* bays = Map::Instance->GetBuilding(DeliveryComponent::RewardDeliveryBuildingTilePos);
    ASSERT_NE(bays, nullptr);
    ASSERT_EQ(Map::Instance->GetBuilding(DeliveryComponent::AutoDeliveryBuildingTilePos)->m_entityType,
              EntityType::AutoDeliveryParkingPlusLand);
    Vehicle* truck = nullptr;
    scenario.RunFrameCalling([&] {
        truck = Vehicle::Spawn(EntityType::DeliveryTruckReward1, Vehicle::DriveType::RewardDelivery);
        truck->SendMessage(VehicleMessage::SetParkingBay, 0);
    });
    // The truck is not driving right after its spawn, so its starting tile is checked only once it
    // has set off.
    ASSERT_TRUE(scenario.RunUntil([&] { return truck->IsDriving; }, 120));
    EXPECT_TRUE(Map::Instance->IsOnHighway(truck->TilePos()));
    bool iconWhileDriving = false;
    ASSERT_TRUE(scenario.RunUntil(
        [&] {
            // Collected over all polled frames, since an icon that flashed up for one frame of the
            // drive would be missed by a check at the end.
            iconWhileDriving = iconWhileDriving || (truck->IsDriving && CollectIconOf(*truck) != nullptr);
            return truck->ParkedAtBuilding() != nullptr;
        },
        60 * 30));
    EXPECT_FALSE(iconWhileDriving);
    EXPECT_EQ(truck->ParkedAtBuilding(), bays);
    EXPECT_EQ(truck->TilePos(), bays->m_carParks.GetBay(0)->DrivewayTilePos());
    // One more frame lets the info widget take up the icon after the truck has parked.
    scenario.RunFrames(1);
    EXPECT_EQ(CollectIconOf(*truck), truck->m_newDeliverySprite);
    ASSERT_NE(truck->m_newDeliverySprite, nullptr);

    scenario.RunFrameCalling([&] { truck->SendMessage(VehicleMessage::LeaveCity); });
    const platform::Ref<Vehicle> leaving(truck);
    ASSERT_TRUE(scenario.RunUntil([&] { return leaving.Get() == nullptr; }, 60 * 40))
        << "despawned off the map";
}

} // namespace
