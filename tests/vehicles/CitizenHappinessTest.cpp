/*
 * Checks how a commuting citizen's count of usable buildings drives its happiness level and its
 * unhappiness timer, up to the moment it leaves the city. The fixture gives one house and one
 * powered workplace, so an ordinary citizen here counts two. Cases write the timer straight into
 * the car and then step frames at 60 per second. The one leaving slot, read through
 * Vehicle::LeavingCar(), is shared by all cars, and the fake moods object records the alert calls
 * and holds alerts back until a case fires them.
 */
#include "CommuteFixture.h"
#include "platform/scene/Log.h"
#include "vehicles/VehicleModel.h"

#include <gtest/gtest.h>

namespace vehicle_test {
namespace {

class CitizenHappinessTest : public CommuteFixture {
protected:
    void SetUp() override {
        CommuteFixture::SetUp();
        LayStreet();
        house = PlaceWithBay(EntityType::House2, 60);
        work = PlaceWithBay(EntityType::WorkplaceFood1, 66);
        ASSERT_NE(house, nullptr);
        ASSERT_NE(work, nullptr);
        // Two bays at each building let the case with two citizens give both of them a home and a
        // workplace, so both run on the same 120/150 times.
        house->m_carParks.SetBayCount(2);
        work->m_carParks.SetBayCount(2);
        work->SetPowerLevel(1.0f);
        // Warning and leave times by active count: 60/90, 90/120, 120/150, 150/180.
    }

    // Runs one frame before returning, so a timer value that a case sets afterwards is not wiped
    // by the first rise of the count.
    Vehicle* SpawnCitizen() {
        Vehicle* car = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
        ParkAt(car, car->m_buildingRest.Get() != nullptr ? car->m_buildingRest.Get() : house);
        // The first evaluation stores the count; the rise from 0 resets the timer.
        Engine().RunFrame();
        return car;
    }

    // Cuts down to whole frames: 0.1 s gives 6 frames, 30.5 s gives 1830.
    void RunSeconds(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            Engine().RunFrame();
        }
    }

    FakeCitizenMoods moods;
    Building* house = nullptr;
    Building* work = nullptr;
};

TEST_F(CitizenHappinessTest, TheActiveCountFollowsPowerAndFoodAndARiseResetsTheTimer) {
    struct Row {
        const char* Name;
        bool Hungry;
        bool HasHome;
        bool WorkPowered;
        int LastBefore;
        int Expected;
        int LastAfter;
        float TimerAfter;
    };
    // The timer starts at 40 in each row, so 0 afterwards can only mean a reset. Hunger lowers the
    // returned count but leaves the stored one at 2, which is why the last row, fed again, sees 2
    // against 2 and no rise.
    const std::vector<Row> rows = {
        {"fed, home and powered workplace", false, true, true, 2, 2, 2, 40.0f},
        {"fed, workplace without power", false, true, false, 1, 1, 1, 40.0f},
        {"a rise from 1 to 2 resets the timer", false, true, true, 1, 2, 2, 0.0f},
        {"hungry with a home counts 1 and keeps the last count", true, true, true, 2, 1, 2, 40.0f},
        {"hungry without a home counts 0", true, false, true, 2, 0, 2, 40.0f},
        {"fed again after hunger: no rise over the stored count, no reset", false, true, true, 2, 2, 2,
         40.0f},
    };
    for (const Row& row : rows) {
        Vehicle* car = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
        // The bay in the house, the reference and the saved id are cleared together, so nothing
        // still ties the car to a home.
        if (!row.HasHome) {
            house->m_carParks.RemoveVehicle(car);
            car->m_buildingRest = nullptr;
            car->m_buildSpawnIdRest = -1;
        }
        work->SetPowerLevel(row.WorkPowered ? 1.0f : 0.0f);
        car->SetFoodLevelMain(row.Hungry ? 0.0f : 1.0f);
        car->m_lastActiveCount = row.LastBefore;
        car->m_unHappyTimer = 40.0f;
        // This getter also writes: it stores the new count and resets the timer on a rise. It is
        // therefore called once, and the two fields are checked after it.
        EXPECT_EQ(car->GetActiveBuildingCount(), row.Expected) << row.Name;
        EXPECT_EQ(car->m_lastActiveCount, row.LastAfter) << row.Name;
        EXPECT_FLOAT_EQ(car->m_unHappyTimer, row.TimerAfter) << row.Name;
        car->Despawn();
        Engine().RunFrame();
    }
}

TEST_F(CitizenHappinessTest, HappinessDriftsTowardItsTargetAtTheRateAndAllThreeBuildingsStopTheTimer) {
    Vehicle* car = SpawnCitizen();
    // Home and workplace usable, no leisure building: target 0.6 of the defaults, the timer runs.
    RunSeconds(2.0f);
    EXPECT_FLOAT_EQ(car->HappinessTarget, 0.6f);
    // From 0, two seconds at 0.05 give 0.1. The extra frame run in SpawnCitizen can add only about
    // 0.0008, which the tolerance covers.
    EXPECT_NEAR(car->HappinessLevel, 0.1f, 0.002f) << "0.05 per second";
    EXPECT_NEAR(car->m_unHappyTimer, 2.0f, 0.05f);
    // Above the target the level falls at the same rate: 0.9 less 0.05 after one second.
    car->HappinessLevel = 0.9f;
    RunSeconds(1.0f);
    EXPECT_NEAR(car->HappinessLevel, 0.85f, 0.002f);
    // The workplace doubles as the leisure building, which raises the count from 2 to 3 without
    // placing a third building.
    car->m_buildingPlay = work;
    const float timer = car->m_unHappyTimer;
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(car->m_unHappyTimer, 0.0f) << "the rise to 3 reset it";
    // A value other than 0 is put back, so the next second shows that the timer neither advances
    // nor is reset again while the count stays at 3.
    car->m_unHappyTimer = timer;
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(car->m_unHappyTimer, timer) << "with three usable buildings it stands still";
}

TEST_F(CitizenHappinessTest, OfTwoUnhappyCitizensOneHoldsTheLeavingSlotAndTheOtherWaitsItsTurn) {
    Vehicle* first = SpawnCitizen();
    Vehicle* second = SpawnCitizen();
    // Both have two usable buildings: warning at 120 s, leaving at 150 s.
    first->m_unHappyTimer = 119.99f;
    second->m_unHappyTimer = 119.99f;
    // Six frames. The first carries both timers over 120; one car takes the slot and the other
    // drops to about 90, then gains five more frames, or 0.08 s.
    RunSeconds(0.1f);
    EXPECT_EQ(Vehicle::LeavingCar(), first);
    EXPECT_EQ(moods.Calls, (std::vector<std::string>{"register " + std::to_string(first->m_spawnId) + " 3"}));
    EXPECT_NEAR(second->m_unHappyTimer, 90.0f, 0.1f) << "set back 30 s before its warning";
    EXPECT_TRUE(first->GetVehicleModel()->UnhappyEffect);

    first->m_buildingPlay = work;
    RunSeconds(0.1f);
    EXPECT_EQ(Vehicle::LeavingCar(), nullptr) << "a rise of the count frees the slot";
    EXPECT_EQ(moods.Calls.back(), "remove " + std::to_string(first->m_spawnId));
    // The second car stands near 90.2 by now and needs just under 30 s to reach 120 again.
    RunSeconds(30.5f);
    EXPECT_EQ(Vehicle::LeavingCar(), second) << "at most 30 s after the slot freed";
}

TEST_F(CitizenHappinessTest, ACitizenPastItsLeaveTimeLeavesOnlyOnceTheAlertHasShown) {
    int left = 0;
    const auto token = CommuteManager::OnCitizenLeft.Subscribe([&] { ++left; });
    Vehicle* car = SpawnCitizen();
    // Past both the warning at 120 s and the leave time at 150 s, so only the alert that has not
    // been shown keeps the car in the city.
    car->m_unHappyTimer = 160.0f;
    RunSeconds(0.5f);
    EXPECT_EQ(Vehicle::LeavingCar(), car);
    EXPECT_EQ(car->m_driveType, Vehicle::DriveType::Commute) << "past 150 s but not yet warned";
    moods.FireAlerts();
    EXPECT_TRUE(car->IsLeaving());
    EXPECT_EQ(moods.Calls.back(), "show " + std::to_string(car->m_spawnId));
    // Showing the alert only marks the car as leaving; the drive type changes in the next frame,
    // which also frees the slot.
    Engine().RunFrame();
    EXPECT_EQ(car->m_driveType, Vehicle::DriveType::LeaveCity);
    EXPECT_EQ(Vehicle::LeavingCar(), nullptr);
    EXPECT_TRUE(manager->IsCitizenLeavingSequenceRunning());
    EXPECT_EQ(left, 0) << "raised once the car has left the play grid";
    // The event is static and its handler holds a reference to a local, so it must be unsubscribed
    // before the case returns.
    CommuteManager::OnCitizenLeft.Unsubscribe(token);
}

TEST_F(CitizenHappinessTest, EvictingOrDespawningTheSlotHolderTakesItsPendingAlertAway) {
    for (const bool evict : {true, false}) {
        moods.Calls.clear();
        Vehicle* car = SpawnCitizen();
        // Between warning and leave time: the car takes the slot and registers its alert, but
        // cannot go of its own accord.
        car->m_unHappyTimer = 125.0f;
        Engine().RunFrame();
        ASSERT_EQ(moods.Pending, (std::vector<Vehicle*>{car}));
        if (evict) {
            car->Evict();
            EXPECT_EQ(car->m_driveType, Vehicle::DriveType::LeaveCity);
        } else {
            car->Despawn();
        }
        EXPECT_TRUE(moods.Pending.empty()) << (evict ? "evicted" : "despawned");
        EXPECT_EQ(Vehicle::LeavingCar(), nullptr);
        RunSeconds(1.0f);
    }
}

TEST_F(CitizenHappinessTest, ACitizenSavedPastItsLeaveTimeLeavesTheNormalWayOnLoad) {
    int left = 0;
    const auto token = CommuteManager::OnCitizenLeft.Subscribe([&] { ++left; });
    VehicleRecord record;
    record.SpawnId = 700;
    record.EntityType = "Citizen0_1";
    record.DriveType = "Commute";
    record.LastActiveCount = 1;
    record.TimeUntilLeave = -0.5f;
    Vehicle* car = Vehicle::Spawn(record);
    ASSERT_NE(car, nullptr);
    // The timer is rebuilt from the leave time for the saved count: one building means 120 s, and
    // 120 - (-0.5) is 120.5.
    EXPECT_FLOAT_EQ(car->m_unHappyTimer, 120.5f);
    // The car is gone after the next frames, so it is looked at through a Ref, which then reads
    // null, and no longer through the raw pointer.
    const platform::Ref<Vehicle> ref(car);
    RunSeconds(0.5f);
    EXPECT_EQ(ref.Get(), nullptr) << "gone from the city";
    EXPECT_EQ(left, 1) << "the level display is refreshed";
    CommuteManager::OnCitizenLeft.Unsubscribe(token);
}

TEST_F(CitizenHappinessTest, ANewCitizenBoostsEveryoneShortlyAfterAndTheBoostEnds) {
    Vehicle* car = SpawnCitizen();
    manager->VehicleEnteredCity();
    EXPECT_FALSE(car->HappinessBoostActive());
    // The boost starts with a delay: it is off right after the call, on within half a second and
    // over 3 s later.
    RunSeconds(0.5f);
    EXPECT_TRUE(car->HappinessBoostActive());
    EXPECT_FLOAT_EQ(car->HappinessTarget, 0.8f) << "the full extra 0.2 on top of 0.6";
    RunSeconds(3.0f);
    EXPECT_FALSE(car->HappinessBoostActive());
    EXPECT_FLOAT_EQ(car->HappinessTarget, 0.6f);
}

} // namespace
} // namespace vehicle_test
