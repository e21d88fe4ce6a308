/*
 * Runs the commute in the whole game: a small town is built through the shop, filled with citizens
 * and then left to run frame by frame. One case watches the traffic for ten minutes and checks
 * that no vehicle is held too long and that citizens get around; the other follows a single
 * citizen from its warning to the edge of the map. Game objects are changed inside
 * RunFrameCalling, and their effects are awaited with RunFrames or a bounded RunUntil.
 */
#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "buildings/Resource.h"
#include "dialogs/UIShop.h"
#include "game/Game.h"
#include "hud/UIController.h"
#include "map/Map.h"
#include "progression/Currency.h"
#include "support/Scenario.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

using scenario::Scenario;

// A building from the shop placed at the tile as a player does; the building there afterwards, or null.
Building* PlaceFromShop(Scenario& scenario, EntityType type, Vector2i tile) {
    scenario.RunFrameCalling([type, tile] {
        // A card and coins are granted first, so the placement does not depend on what the town
        // has earned so far.
        UIShop::Instance->AddCards(type, 1);
        Currency::Instance->SetCoins(Currency::Instance->Coins() + 5000, true);
        BuildingPlacement::Instance->SpawnBuildingFromShop(type, false);
        Building* building = BuildingPlacement::Instance->SelectedBuildingForEdit();
        // A fatal check inside a lambda leaves only the lambda; the steps after it still run, and
        // the caller checks the building that is returned.
        ASSERT_NE(building, nullptr);
        building->Move(tile);
    });
    scenario.RunFrameCalling([] { BuildingPlacement::Instance->ConfirmPlacement(); });
    // A second and a half for the confirmed building to settle before it is looked up at its tile.
    scenario.RunFrames(90);
    return Map::Instance->GetBuilding(tile);
}

// A small town off the starting road, its citizens spawned straight into the city.
class CommuteCityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scenario.EnterCityAfterTutorial());
        // Nobody touches the screen for the whole run.
        Scenario::TheGame().m_inactiveExitTime = 1.0e9f;
        // Fed and powered whatever the town produces: what is under test is the commute.
        Resource::Instance->InfiniteFood = true;
        Resource::Instance->InfinitePower = true;
        for (const auto& [type, tile] :
             std::vector<std::pair<EntityType, Vector2i>>{{EntityType::House1, {64, 81}},
                                                          {EntityType::House2, {62, 81}},
                                                          {EntityType::Recreation1, {67, 81}},
                                                          {EntityType::WorkplaceRoad1, {69, 80}}}) {
            ASSERT_NE(PlaceFromShop(scenario, type, tile), nullptr) << platform::EnumToString(type);
        }
        // The last placement leaves its status dialog open, which would hold every alert back.
        scenario.RunFrameCalling([] {
            // More than one dialog may be stacked, so the top one is closed until none is left.
            while (UIController::Instance->StackCount() > 0) {
                UIController::Instance->CloseTopDialog(true);
            }
        });
        // As many citizens as the town has room for: each holds a home, a workplace and a leisure bay.
        scenario.RunFrameCalling([this] {
            for (int i = 0; i < 8; ++i) {
                Vehicle* citizen = Vehicle::Spawn(EntityType::Citizen1_2, Vehicle::DriveType::Commute);
                // Spawning hands out the buildings. The first citizen that lacks one of the three
                // shows that the town is full, so it is removed and the loop ends; eight is only
                // the upper limit.
                if (citizen->m_buildingWork == nullptr || citizen->m_buildingRest == nullptr ||
                    citizen->m_buildingPlay == nullptr) {
                    citizen->Despawn();
                    break;
                }
                citizens.push_back(citizen);
            }
            CommuteManager::Instance->EnableCommuteTimer(true);
        });
        // With no citizens the checks that loop over them would pass without testing anything, and
        // front() on an empty vector is undefined.
        ASSERT_FALSE(citizens.empty());
    }

    Scenario scenario;
    std::vector<platform::Ref<Vehicle>> citizens;
};

TEST_F(CommuteCityTest, CitizensCommuteForHoursOfCityTimeAndNoCarStaysStuck) {
    // Ten minutes of city time: forty commutes, over three simulated days.
    constexpr int kFrames = 10 * 60 * 60;
    std::map<const Vehicle*, float> heldFor;
    std::map<const Vehicle*, std::set<const Building*>> visited;
    float longestHold = 0.0f;
    // These 36000 frames are 600 s, so forty commutes make 15 s each.
    for (int frame = 0; frame < kFrames; ++frame) {
        scenario.RunFrames(1);
        // The hold is measured on all vehicles of the map, not just on the fixture's citizens.
        for (const platform::Ref<Vehicle>& ref : Map::Instance->AllVehicles()) {
            const Vehicle* vehicle = ref.Get();
            if (vehicle == nullptr) {
                continue;
            }
            float& held = heldFor[vehicle];
            // Adds up unbroken standstill: a frame at 0.05 or faster, or one in which the vehicle
            // is not driving, sets it back to 0. A car held for 120 frames in a row reads 2 s.
            held = vehicle->IsDriving && vehicle->m_speed < 0.05f ? held + 1.0f / 60.0f : 0.0f;
            longestHold = std::max(longestHold, held);
            if (vehicle->ParkedAtBuilding() != nullptr) {
                // A set keeps each building once, so its size is the number of different buildings
                // and not of visits.
                visited[vehicle].insert(vehicle->ParkedAtBuilding());
            }
        }
    }
    EXPECT_LT(longestHold, Vehicle::kDepartureWaitLimit) << "no vehicle stands in traffic past the bound";
    for (const platform::Ref<Vehicle>& citizen : citizens) {
        ASSERT_NE(citizen.Get(), nullptr);
        EXPECT_EQ(citizen->m_driveType, Vehicle::DriveType::Commute);
        EXPECT_GE(visited[citizen.Get()].size(), 2u) << "parked at more than one of its buildings";
    }
    EXPECT_EQ(scenario.CountMessagesStartingWith("error: vehicle ["), 0);
}

TEST_F(CommuteCityTest, AnUnhappyCitizenIsWarnedThenLeavesThroughTheHighway) {
    int left = 0;
    const auto token = CommuteManager::OnCitizenLeft.Subscribe([&] { ++left; });
    const platform::Ref<Vehicle> unhappy = citizens.front();
    scenario.RunFrames(600);
    scenario.RunFrameCalling([&] {
        // Its workplace taken away: two buildings, warned 120 s on.
        Building* work = unhappy->m_buildingWork.Get();
        ASSERT_NE(work, nullptr);
        work->m_carParks.RemoveVehicle(unhappy.Get());
        unhappy->m_buildingWork = nullptr;
        unhappy->m_buildSpawnIdWork = -1;
        // Read after the workplace is gone, so the warning time is the one for two buildings: 120
        // s, which puts the timer at 119.5. Read earlier, it would be the time for three.
        unhappy->m_unHappyTimer = unhappy->GetTargetWarningTime() - 0.5f;
    });
    ASSERT_TRUE(scenario.RunUntil([&] { return unhappy != nullptr && unhappy->IsLeaving(); }, 60 * 60))
        << "the alert came up";
    EXPECT_EQ(unhappy->m_driveType, Vehicle::DriveType::Commute) << "warned, not gone yet";
    // Each wait ends after 3600 frames, or 60 s, so a citizen that does not move on fails the case
    // instead of hanging it.
    ASSERT_TRUE(scenario.RunUntil(
        [&] { return unhappy == nullptr || unhappy->m_driveType == Vehicle::DriveType::LeaveCity; },
        60 * 60));
    bool onHighway = false;
    ASSERT_TRUE(scenario.RunUntil(
        [&] {
            // Remembered while waiting, because the car no longer exists when the wait ends and
            // cannot be asked then.
            onHighway = onHighway || (unhappy != nullptr && unhappy->IsOnHighway());
            return unhappy == nullptr;
        },
        60 * 60))
        << "driven off the map";
    EXPECT_TRUE(onHighway);
    // Exactly one: the event is raised once for the citizen that left.
    EXPECT_EQ(left, 1);
    CommuteManager::OnCitizenLeft.Unsubscribe(token);
}

} // namespace
