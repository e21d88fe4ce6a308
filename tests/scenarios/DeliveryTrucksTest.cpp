/*
 * Follows delivery trucks from their order to their arrival, for reward trucks and for automatic
 * ones. The reward test runs two Scenarios one after the other on the same folder and preferences,
 * so the second loads what the first has saved. Waiting times are skipped by moving the game clock
 * ten minutes inside a frame, after which a few frames let the spawner bring the truck in.
 */
#include "game/Game.h"
#include "game/GameState.h"
#include "hud/HUDResourcesGained.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/MemoryPreferences.h"
#include "services/GameTime.h"
#include "support/SaveFiles.h"
#include "support/Scenario.h"
#include "support/TempFolder.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerRewardDeliveries.h"
#include "vehicles/Vehicle.h"

#include <gtest/gtest.h>

namespace {

using scenario::Scenario;
using test_support::ReadBytes;

// Waits for pending writes to finish before it reads the slot file, as the save may still be on
// its way to disk. A file that doesn't parse gives a null value, whose size is 0, so the caller's
// size check fails before an entry is read.
nlohmann::ordered_json SavedRewardDeliveries(const Scenario& scenario) {
    Game::State.FinishWrites();
    const auto json = platform::ParseJsonObject(ReadBytes(scenario.SlotFile(GameSlot::User1)));
    return json.has_value() ? (*json)["SpawnerRewardDeliveries"]["ActiveDeliveries"]
                            : nlohmann::ordered_json{};
}

TEST(DeliveryTrucksTest, ARewardTruckHandedInSurvivesASaveAndReloadMidFlightAndDrivesInWhenOrdered) {
    // Folder and preferences are declared outside both Scenarios, so they outlive the first and
    // carry its save to the second.
    test_support::TempFolder folder("trucks");
    platform::MemoryPreferences preferences;
    Scenario::Options options;
    options.DataDir = folder.Path();
    options.Preferences = &preferences;
    {
        Scenario first(options);
        ASSERT_TRUE(first.EnterCityAfterTutorial());
        SpawnerRewardDeliveries& spawner = *SpawnerRewardDeliveries::Instance;
        ASSERT_EQ(spawner.GetNumAssignedSlots(), 0);
        // Handing in the truck and saving happen in the same frame, so the save is taken before
        // the truck can land in its slot.
        first.RunFrameCalling([&] {
            EXPECT_EQ(spawner.SpawnToFreeSlot(EntityType::DeliveryTruckReward1), 0);
            Game::State.Save();
        });
        // Until it lands, the truck is known to the HUD and not to the spawner's slot. The save
        // must record it under slot 0 all the same, or a reload at this moment would lose it.
        EXPECT_EQ(spawner.GetSlotType(0), EntityType::None) << "still in the air";
        EXPECT_EQ(HUDResourcesGained::Instance->GetRemainingTruck(0), EntityType::DeliveryTruckReward1);
        const nlohmann::ordered_json saved = SavedRewardDeliveries(first);
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved[0]["Slot"], 0);
        EXPECT_EQ(saved[0]["EntityType"], "DeliveryTruckReward1");
        EXPECT_EQ(saved[0]["TimeOfArrival"], 0.0);
    }

    Scenario second(options);
    ASSERT_TRUE(second.Boot());
    ASSERT_TRUE(second.EnterSlot(GameSlot::User1));
    // Fetched anew, since the spawner used above belonged to the first Scenario, which is gone by
    // now.
    SpawnerRewardDeliveries& spawner = *SpawnerRewardDeliveries::Instance;
    EXPECT_EQ(spawner.GetSlotType(0), EntityType::DeliveryTruckReward1) << "waits to be ordered";
    EXPECT_EQ(spawner.GetNumAssignedSlots(), 1);

    second.RunFrameCalling([&] { spawner.TriggerEnRoute(0, false); });
    EXPECT_TRUE(spawner.IsDeliveryEnRoute());
    // Moves the clock past the journey, so that the truck is due within the next frames.
    second.RunFrameCalling([] { GameTime::Instance->Add_10_Min(); });
    ASSERT_TRUE(second.RunUntil([&] { return spawner.IsDeliverySpawned(); }, 10));
    const Vehicle* truck = spawner.GetSpawnedVehicle(0);
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->m_driveType, Vehicle::DriveType::RewardDelivery);
    EXPECT_EQ(truck->m_entityType, EntityType::DeliveryTruckReward1);
}

TEST(DeliveryTrucksTest, AnAutomaticTruckArrivesWithinItsEnRouteTimeAfterABayFrees) {
    Scenario scenario;
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());
    SpawnerAutoDeliveries& spawner = *SpawnerAutoDeliveries::Instance;
    ASSERT_TRUE(scenario.RunUntil([&] { return spawner.SpawningEnabled && spawner.IsScheduledToArrive(); }));
    ASSERT_EQ(spawner.ArrivedCount(), 0);
    // The journey takes 600 s and the truck is already under way, so the single ten-minute jump
    // below covers what is left of it.
    const float enRoute = spawner.SecsEnRoute();
    EXPECT_FLOAT_EQ(enRoute, 600.0f);
    EXPECT_LE(spawner.SecsUntilArrival(), enRoute);

    scenario.RunFrameCalling([] { GameTime::Instance->Add_10_Min(); });
    ASSERT_TRUE(scenario.RunUntil([&] { return spawner.ArrivedCount() == 1; }, 10));
    const Vehicle* truck = spawner.FirstSpawnedVehicle();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->m_driveType, Vehicle::DriveType::AutoDelivery);
    EXPECT_TRUE(spawner.BayVehicle(0) == truck || spawner.BayVehicle(1) == truck) << "it holds a bay";
    // The countdown has started over at about 600 s. The tolerance of one second allows for frames
    // run since the truck arrived.
    EXPECT_NEAR(spawner.SecsUntilArrival(), enRoute, 1.0f) << "the next one is on its way";
}

} // namespace
