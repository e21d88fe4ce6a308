/*
 * Tests the spawner that sends automatic trucks to two parking bays at a fixed interval, both in
 * play and when catching up after a load. The tests move the city clock by hand and run a frame so
 * that the spawner notices what has fallen due. Saved state goes in through Restore, which
 * replaces the trucks already there and leaves spawning switched off. Bay occupancy, the time of
 * the next arrival and the parked trucks are then compared, with 0.0 as the time when nothing is
 * scheduled.
 */
#include "vehicles/SpawnerAutoDeliveries.h"

#include "platform/math/Random.h"
#include "vehicles/DeliveryFixture.h"

#include <optional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The automatic truck of the fixture's table is en route for one hour.
constexpr double kHour = 3600.0;
// The clock reading that the cases count from. It is well above zero, so a real time cannot be
// mistaken for the 0.0 of an empty schedule.
constexpr double kSaved = 100000.0;

class SpawnerAutoDeliveriesTest : public delivery_test::DeliveryFixture {
protected:
    void SetUp() override {
        DeliveryFixture::SetUp();
        // The bay of a truck is drawn at random; a fixed seed gives the same draws in each run.
        platform::Random::InitState(7);
        spawner =
            platform::GameObject::Create("SpawnerAutoDeliveries")->AddComponent<SpawnerAutoDeliveries>();
        Engine().RunFrames(1);
    }

    // The bays' trucks, each checked to have been sent to the bay it stands in.
    int CheckedTrucks(bool snapped) const {
        // Counts the trucks by walking the bays, so callers can hold the result against the
        // spawner's own ArrivedCount.
        int count = 0;
        for (int bay = 0; bay < SpawnerAutoDeliveries::NumParkingBays; ++bay) {
            const Vehicle* truck = spawner->BayVehicle(bay);
            if (truck == nullptr) {
                continue;
            }
            ++count;
            EXPECT_EQ(truck->m_driveType, Vehicle::DriveType::AutoDelivery);
            EXPECT_EQ(Bays(truck)->Bay, bay);
            EXPECT_EQ(Bays(truck)->Snapped, snapped) << "bay " << bay;
        }
        return count;
    }

    SpawnerAutoDeliveries* spawner = nullptr;
};

// Restore replays arrivals from the saved due time in steps of one hour, up to the load or until
// both bays are full. In the 75 minute case trucks come at 600 s and 4200 s, both before 4500 s,
// and the schedule ends at 0.0. In the 30 minute case only the first comes before 1800 s, so the
// next stays due at 4200 s.
TEST_F(SpawnerAutoDeliveriesTest, RestoreParksTheTrucksThatCameWhileAway) {
    const struct {
        const char* Name;
        std::optional<std::vector<int>> Bays;
        double NextArrival;
        double LoadedAt;
        int Parked;
        double ExpectedNextArrival;
    } cases[] = {
        {"one parked, due in 10 min, back after 3 hours", std::vector{0}, kSaved + 600.0, kSaved + 3 * kHour,
         2, 0.0},
        {"none parked, due in 10 min, back after 75 min", std::vector<int>{}, kSaved + 600.0, kSaved + 4500.0,
         2, 0.0},
        {"none parked, due in 10 min, back after 30 min", std::vector<int>{}, kSaved + 600.0, kSaved + 1800.0,
         1, kSaved + 600.0 + kHour},
        {"due later than the load", std::vector{1}, kSaved + 600.0, kSaved + 300.0, 1, kSaved + 600.0},
        {"nothing scheduled", std::vector{1}, 0.0, kSaved + 3 * kHour, 1, 0.0},
        {"bad and repeated bays are skipped", std::vector{5, -1, 1, 1}, 0.0, kSaved, 1, 0.0},
        {"both parked", std::vector{0, 1}, kSaved + 600.0, kSaved, 2, 0.0},
        {"no bay list", std::nullopt, kSaved + 600.0, kSaved + 3 * kHour, 0, 0.0},
    };
    // One spawner serves all the cases, so each count also shows that Restore removed the trucks
    // of the case before.
    for (const auto& c : cases) {
        SetNow(c.LoadedAt);
        SpawnerAutoDeliveries::Snapshot saved;
        saved.OccupiedBays = c.Bays;
        saved.TimeOfNextArrival = c.NextArrival;
        spawner->Restore(&saved);
        EXPECT_EQ(spawner->ArrivedCount(), c.Parked) << c.Name;
        EXPECT_EQ(CheckedTrucks(true), c.Parked) << c.Name;
        EXPECT_DOUBLE_EQ(spawner->TimeOfNextArrival(), c.ExpectedNextArrival) << c.Name;
        EXPECT_FALSE(spawner->SpawningEnabled) << c.Name;
    }
}

TEST_F(SpawnerAutoDeliveriesTest, TheIntervalRunsOnlyWhileABayIsFree) {
    SetNow(kSaved);
    spawner->SpawningEnabled = true;
    Engine().RunFrames(1);
    ASSERT_TRUE(spawner->IsScheduledToArrive());
    const double first = spawner->TimeOfNextArrival();
    EXPECT_NEAR(first, kSaved + kHour, 0.1);

    // One second short of the due time no truck may come; at the exact time, below, it must.
    SetNow(first - 1.0);
    Engine().RunFrames(1);
    EXPECT_EQ(spawner->ArrivedCount(), 0);

    SetNow(first);
    Engine().RunFrames(1);
    EXPECT_EQ(spawner->ArrivedCount(), 1);
    EXPECT_EQ(CheckedTrucks(false), 1) << "a truck due in play drives in to its bay";
    const double second = spawner->TimeOfNextArrival();
    EXPECT_NEAR(second, first + kHour, 0.1) << "the next interval starts at the arrival";

    SetNow(second);
    Engine().RunFrames(1);
    EXPECT_EQ(spawner->ArrivedCount(), 2);
    EXPECT_FALSE(spawner->IsScheduledToArrive()) << "both bays taken: nothing scheduled";
    EXPECT_FALSE(spawner->Request());

    // The interval counts from the moment a bay is freed, not from the last arrival: freed five
    // hours after the second truck, the bay gets its next one at six hours.
    SetNow(second + 5 * kHour);
    spawner->FirstSpawnedVehicle()->Despawn();
    EXPECT_EQ(spawner->ArrivedCount(), 1) << "a despawned truck frees its bay at once";
    Engine().RunFrames(1);
    EXPECT_NEAR(spawner->TimeOfNextArrival(), second + 6 * kHour, 0.1) << "a freed bay starts a new interval";
    EXPECT_TRUE(spawner->Request());
    Engine().RunFrames(1);
    EXPECT_EQ(spawner->ArrivedCount(), 2) << "the debug request makes the next truck due now";
}

TEST_F(SpawnerAutoDeliveriesTest, ARestoredScheduleWaitsUntilSpawningIsSwitchedOn) {
    SetNow(kSaved);
    SpawnerAutoDeliveries::Snapshot saved;
    saved.OccupiedBays = std::vector<int>{};
    saved.TimeOfNextArrival = kSaved + 10.0;
    spawner->Restore(&saved);
    // The saved arrival is 50 s overdue here, yet with spawning off even several frames bring no
    // truck.
    SetNow(kSaved + 60.0);
    Engine().RunFrames(5);
    EXPECT_EQ(spawner->ArrivedCount(), 0);

    spawner->SpawningEnabled = true;
    Engine().RunFrames(1);
    EXPECT_EQ(spawner->ArrivedCount(), 1) << "the truck that fell due meanwhile arrives in the first step";
}

TEST_F(SpawnerAutoDeliveriesTest, GetFreeBayPicksEitherFreeBay) {
    std::set<int> picked;
    // If both bays are equally likely, forty draws miss one of them with a chance of about 1 in 2
    // to the 39th.
    for (int i = 0; i < 40; ++i) {
        picked.insert(spawner->GetFreeBay());
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1}));
    ASSERT_TRUE(spawner->Spawn(1, true));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(spawner->GetFreeBay(), 0);
    }
    ASSERT_TRUE(spawner->Spawn(0, true));
    // With both bays taken the answer is -1, so a caller must test it before using it as a bay
    // number.
    EXPECT_EQ(spawner->GetFreeBay(), -1);
    EXPECT_FALSE(spawner->IsBayFree(2));
    spawner->ClearAll();
    EXPECT_EQ(spawner->ArrivedCount(), 0);
    EXPECT_TRUE(spawner->IsBayFree(0) && spawner->IsBayFree(1));
}

} // namespace
