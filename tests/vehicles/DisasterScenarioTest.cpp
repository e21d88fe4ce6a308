/*
 * Plays disasters and the airport's plane in the fully booted game, with the real scheduler,
 * camera and wallet. The fixture enters a city past the tutorial, raises its level and picks up
 * the manager and saucer. Changes to the game are made inside a frame through RunFrameCalling, and
 * the tests then run frames until the outcome shows or a limit passes. An ASSERT inside such a
 * callback leaves only the callback, which is why results are checked again outside it.
 */
#include "buildings/AirportFunction.h"
#include "buildings/Building.h"
#include "buildings/Resource.h"
#include "game/Game.h"
#include "map/Map.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentLookup.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "progression/Currency.h"
#include "render/CameraController.h"
#include "support/Scenario.h"
#include "support/SpawnLanded.h"
#include "vehicles/Airplane.h"
#include "vehicles/DisasterManager.h"
#include "vehicles/Fire.h"
#include "vehicles/Ufo.h"
#include "vehicles/Vehicle.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using scenario::Scenario;

// Frames in one second, used as a factor: 2 * kSeconds is 120 frames, or two seconds.
constexpr int kSeconds = 60;

// Landed through the restore path on the first free spot of the play grid's lower rows; null when none.
Building* SpawnOnFreeTile(EntityType type) {
    const Vector2i origin = Map::Instance->PlayGridBottomLeftTile();
    std::vector<Vector2i> tiles;
    // Six rows of twenty tiles, three apart, tried from the bottom row up and from left to right.
    // Later calls skip the spots that earlier buildings took.
    for (int y = 2; y < 20; y += 3) {
        for (int x = 2; x < 60; x += 3) {
            tiles.push_back(origin + Vector2i{x, y});
        }
    }
    return scenario::SpawnLandedOnFirstFree(type, tiles);
}

// Parks a commuting citizen at the building, since a workplace needs an occupant to produce. A
// negative result would mean that no parking space was given.
void Occupy(Building& building) {
    Vehicle* citizen = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
    citizen->SetTilePos(building.TilePos());
    ASSERT_GE(building.m_carParks.AssignVehicle(citizen), 0);
}

class DisasterScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scenario.Boot());
        ASSERT_TRUE(scenario.EnterCityAfterTutorial());
        scenario.RunFrameCalling([] {
            // Level 3 is high enough for the disaster timer to run.
            Scenario::TheGame().SetGameLvl(3);
            // A fire burns for up to a minute and a half with nobody touching the screen.
            Scenario::TheGame().m_inactiveExitTime = 3600.0f;
        });
        disasters = DisasterManager::Instance;
        ASSERT_NE(disasters, nullptr);
        ufo = disasters->m_ufoDisaster.Get();
        ASSERT_NE(ufo, nullptr);
    }

    Scenario scenario;
    DisasterManager* disasters = nullptr;
    Ufo* ufo = nullptr;
};

TEST_F(DisasterScenarioTest, AFailedSuperchargeBurnsTheBuildingWhichStopsProducingUntilItsFireIsOut) {
    Building* plant = nullptr;
    scenario.RunFrameCalling([&] {
        plant = SpawnOnFreeTile(EntityType::WorkplacePower1);
        ASSERT_NE(plant, nullptr);
        Occupy(*plant);
    });
    ASSERT_NE(plant, nullptr);
    scenario.RunFrames(2 * kSeconds);
    ASSERT_GT(plant->m_resourceProduction, 0.0f) << "an occupied plant produces";

    scenario.RunFrameCalling([&] { plant->OnSuperchargeComplete(false); });
    EXPECT_TRUE(plant->DisasterActive());
    EXPECT_TRUE(disasters->IsFireDisasterActive());
    // Read once the fire burns, so the later comparison shows the timer standing still for two
    // seconds.
    const float timer = disasters->DisasterSpawnTimer();
    scenario.RunFrames(2 * kSeconds);
    EXPECT_EQ(plant->m_resourceProduction, 0.0f) << "nothing is made while it burns";
    EXPECT_EQ(disasters->DisasterSpawnTimer(), timer) << "no attack is timed while a fire burns";

    // The limit of 100 seconds lies above the minute and a half that a fire can last.
    ASSERT_TRUE(scenario.RunUntil([&] { return !plant->DisasterActive(); }, 100 * kSeconds));
    EXPECT_FALSE(disasters->IsAnyDisasterActive());
    EXPECT_TRUE(scenario.Log().Contains("Extinguish fire"));
    scenario.RunFrames(2 * kSeconds);
    EXPECT_GT(plant->m_resourceProduction, 0.0f) << "it works again";
}

TEST_F(DisasterScenarioTest, TheTimerSendsTheSaucerWhichDrainsAStockAndIsDefeatedByTapsForItsReward) {
    Building* plant = nullptr;
    scenario.RunFrameCalling([&] {
        plant = SpawnOnFreeTile(EntityType::WorkplacePower1);
        ASSERT_NE(plant, nullptr);
        // The capacity must count the new plant first; otherwise the stock would be filled to the
        // old capacity.
        Resource::Instance->UpdateSupplyAndDemand(true);
        Resource::Instance->DirectAdd(ResourceType::Power,
                                      Resource::Instance->GetCapacity(ResourceType::Power), true);
        disasters->m_minSpawnTime = 1.0f;
        disasters->m_maxSpawnTime = 1.0f;
        // Draws must come from the one-second bounds just set, so any time drawn earlier is
        // dropped here.
        disasters->Reset();
    });
    ASSERT_NE(plant, nullptr);
    const int full = Resource::Instance->GetLevel(ResourceType::Power);
    ASSERT_GT(full, 0);
    ASSERT_TRUE(scenario.RunUntil([&] { return disasters->IsUfoDisasterActive(); }, 60 * kSeconds))
        << "the timer falls due and the scheduler starts the attack";
    ASSERT_TRUE(scenario.RunUntil([&] { return ufo->Attacking(); }, 60 * kSeconds));
    // Five seconds of attack give the beam time to take a visible amount.
    scenario.RunFrames(5 * kSeconds);
    EXPECT_LT(Resource::Instance->GetLevel(ResourceType::Power), full) << "the beam drains the stock";

    // Reward and balance are noted before the first tap, because the defeat changes the wallet and
    // the end of the test compares the two exactly.
    const DisasterReward reward = ufo->Reward();
    const int balance = Currency::Instance->Balance(reward.currencyType);
    ASSERT_GT(reward.amount, 0);
    int taps = 0;
    // Stops when the attack ends or after three times the taps needed. With 4 taps needed it gives
    // up after 12, so taps that do not register cannot loop forever.
    while (ufo->Attacking() && taps++ < 3 * ufo->MaxTaps()) {
        const platform::Camera* camera = platform::Camera::Main();
        ASSERT_NE(camera, nullptr);
        // Projected again for every tap, as both the saucer and the camera may have moved during
        // the frames in between.
        const platform::Vector3 screen = camera->WorldToScreenPoint(ufo->GetTransform()->Position());
        scenario.Script().Tap({screen.x, screen.y}, 1);
        scenario.RunFrames(10);
    }
    EXPECT_EQ(ufo->CurrentTaps(), ufo->MaxTaps()) << "every tap on the lowered shield counted";
    EXPECT_FALSE(plant->DisasterActive());
    ASSERT_TRUE(scenario.RunUntil([&] { return !disasters->IsUfoDisasterActive(); }, 10 * kSeconds));
    EXPECT_TRUE(scenario.RunUntil(
        [&] { return Currency::Instance->Balance(reward.currencyType) == balance + reward.amount; },
        10 * kSeconds))
        << "the reward lands in the wallet";
}

TEST_F(DisasterScenarioTest, TheAirportsPlaneTakesOffCollectsAReadyBuildingAndLands) {
    Building* house = nullptr;
    AirportFunction* airport = nullptr;
    scenario.RunFrameCalling([&] {
        house = SpawnOnFreeTile(EntityType::House1);
        ASSERT_NE(house, nullptr);
        // Gives the plane something to collect; the flag going down again is the sign that it did.
        house->m_isReadyToCollectCoins = true;
        Building* building = SpawnOnFreeTile(EntityType::Service3);
        ASSERT_NE(building, nullptr);
        airport = building->GetGameObject()->GetComponentInChildren<AirportFunction>();
    });
    ASSERT_NE(airport, nullptr);
    // The plane may not exist yet in the first frames, so the null test has to come before the
    // call on it.
    ASSERT_TRUE(scenario.RunUntil(
        [&] { return airport->GetAirplane() != nullptr && airport->GetAirplane()->Active(); }, 5 * kSeconds));
    Airplane* plane = airport->GetAirplane();
    // The phases are awaited in order: launch over, house collected, plane inactive. The height is
    // checked in between, while it is still in the air.
    ASSERT_TRUE(scenario.RunUntil([&] { return !plane->Launching(); }, 30 * kSeconds));
    EXPECT_GT(plane->GetTransform()->Position().y, 2.0f) << "airborne";
    ASSERT_TRUE(scenario.RunUntil([&] { return !house->ReadyToCollect(); }, 60 * kSeconds)) << "collected";
    ASSERT_TRUE(scenario.RunUntil([&] { return !plane->Active(); }, 60 * kSeconds)) << "landed";
    const platform::Vector3 rest = plane->GetTransform()->Position();
    const platform::Vector3 start = airport->RunwayStartPosition();
    // At rest the plane must be back where the runway starts, within a hundredth of a unit.
    EXPECT_LT((rest - start).Magnitude(), 0.01f);
}

} // namespace

namespace {

TEST_F(DisasterScenarioTest, ACutShortLeaveOrASessionSwitchLeavesTheCameraToThePlayer) {
    CameraController* camera = CameraController::Instance;
    ASSERT_NE(camera, nullptr);
    // Waits until the player has the camera, so that a lock seen later can only come from the
    // saucer.
    ASSERT_TRUE(scenario.RunUntil([&] { return camera->GetMode() == CameraController::Mode::PlayerDefault; },
                                  10 * kSeconds));
    // No building makes food: the saucer has no target and leaves at once, locking the camera as it goes.
    scenario.RunFrameCalling([&] { ufo->Attack(ResourceType::Food); });
    scenario.RunFrames(30);
    ASSERT_TRUE(camera->IsLocked());
    // The lock must be gone as soon as the disaster is cleared, while the saucer itself may take
    // up to five more seconds to disappear.
    scenario.RunFrameCalling([&] { disasters->ClearDisaster(); });
    EXPECT_FALSE(camera->IsLocked());
    ASSERT_TRUE(scenario.RunUntil([&] { return !disasters->IsUfoDisasterActive(); }, 5 * kSeconds));

    scenario.RunFrameCalling([&] {
        // Now there is a power building to aim at, so the saucer flies in and the camera follows
        // it.
        ASSERT_NE(SpawnOnFreeTile(EntityType::WorkplacePower1), nullptr);
        ufo->Attack(ResourceType::Power);
    });
    ASSERT_TRUE(camera->IsTrackingTarget(ufo->GetTransform())) << "on its way in";
    // Leaving in the middle of the approach has to end the attack and give up both the tracking
    // and the lock.
    ASSERT_TRUE(scenario.LeaveToTitleScreen());
    EXPECT_FALSE(disasters->IsAnyDisasterActive());
    EXPECT_FALSE(camera->IsTrackingTarget(ufo->GetTransform()));
    EXPECT_FALSE(camera->IsLocked());
}

} // namespace
