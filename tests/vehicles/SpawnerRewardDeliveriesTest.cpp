/*
 * Tests the three slots that hold reward trucks from the moment they are won, through ordering and
 * the drive, until they leave. A truck enters a slot directly or after a fly-in that reserves the
 * slot until TruckArrived lands it; TriggerEnRoute then fixes its arrival and departure times, and
 * a later frame spawns the vehicle. Two fakes stand in for the fly-in and the express panel by
 * registering themselves as the port's Instance. The tests move the clock by hand, run frames and
 * compare slots, vehicles and snapshots.
 */
#include "vehicles/SpawnerRewardDeliveries.h"

#include "buildings/ResourcesGainedPort.h"
#include "platform/scene/Log.h"
#include "vehicles/DeliveryFixture.h"
#include "vehicles/ExpressDeliveryPort.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using HUDState = DeliverySlot::HUDState;
using States = std::array<HUDState, 3>;

// One-letter names keep a state for each of the three slots on one short line in the step table.
constexpr HUDState E = HUDState::Empty;
constexpr HUDState L = HUDState::Locked;
constexpr HUDState R = HUDState::ReadyToOrder;
constexpr HUDState N = HUDState::EnRoute;
constexpr HUDState A = HUDState::Arrived;

// A fly-in whose truck icons stay in the air until the test lands them.
class HeldTrucks : public ResourcesGainedPort {
public:
    struct Flight {
        EntityType Type;
        int Slot;
    };
    std::vector<Flight> Flights;

    HeldTrucks() { Instance = this; }
    ~HeldTrucks() {
        // Clears the pointer only while it still names this object, so destroying an older fake
        // cannot unregister a newer one.
        if (Instance == this) {
            Instance = nullptr;
        }
    }
    HeldTrucks(const HeldTrucks&) = delete;
    HeldTrucks& operator=(const HeldTrucks&) = delete;

    bool DeployTruck(EntityType truckType, int slot, platform::Vector3, platform::SpritePtr) override {
        // Returning true takes charge of the icon: the slot stays reserved, but the truck is not
        // in it until the test calls TruckArrived.
        Flights.push_back({truckType, slot});
        return true;
    }
};

// The express panel as the spawner drives it.
class PanelJournal : public ExpressDeliveryPort {
public:
    int ShownSlot = -1;
    std::vector<std::string> Calls;

    PanelJournal() { Instance = this; }
    ~PanelJournal() {
        if (Instance == this) {
            Instance = nullptr;
        }
    }
    PanelJournal(const PanelJournal&) = delete;
    PanelJournal& operator=(const PanelJournal&) = delete;

    // The panel counts as showing while it holds a slot number; closing sets -1. The spawner can
    // ask this each frame and need not open the panel again.
    bool IsExpressDeliveryShowing() const override { return ShownSlot >= 0; }
    void ShowExpressDelivery(int slot) override {
        ShownSlot = slot;
        Calls.push_back("show " + std::to_string(slot));
    }
    void CloseExpressDelivery(bool instant) override {
        ShownSlot = -1;
        Calls.push_back(instant ? "close instantly" : "close");
    }
};

class SpawnerRewardDeliveriesTest : public delivery_test::DeliveryFixture {
protected:
    void SetUp() override {
        DeliveryFixture::SetUp();
        spawner =
            platform::GameObject::Create("SpawnerRewardDeliveries")->AddComponent<SpawnerRewardDeliveries>();
        Engine().RunFrames(1);
        // The later times count from 10000: a truck ordered now with 300 s on the road arrives at
        // 10300.
        SetNow(10000.0);
    }

    States StatesNow() const {
        return {spawner->Slots()[0].m_hudState, spawner->Slots()[1].m_hudState,
                spawner->Slots()[2].m_hudState};
    }

    // Saves and loads into the same scene, as a reload of the slot does.
    void Reload() {
        // The snapshot has to come first, because it still includes a truck in the air as a
        // waiting one. DropPending then forgets the flight, so its icon can no longer land after
        // the load.
        const SpawnerRewardDeliveries::Snapshot saved = spawner->TakeSnapshot();
        spawner->DropPending();
        spawner->Restore(&saved);
    }

    SpawnerRewardDeliveries* spawner = nullptr;
};

TEST_F(SpawnerRewardDeliveriesTest, SlotsMoveThroughTheirStates) {
    // Kept outside the steps because the truck is despawned in the step that reads it, and its bay
    // is checked after the loop.
    int bay = -1;
    // The steps build on each other, so their order matters. Ordering one truck locks the other
    // waiting slot, {N, L, E}. The lock holds while the first stands arrived, {A, L, E}, and is
    // lifted only when that truck is gone, {E, R, E}. Instant arrival returns the truck's type and
    // empties the slot at once.
    const struct Step {
        const char* Event;
        std::function<void()> Act;
        States Expected;
    } steps[] = {
        {"nothing won", [] {}, {E, E, E}},
        {"a truck is won",
         [&] { EXPECT_EQ(spawner->AssignToFreeSlot(EntityType::DeliveryTruckReward1), 0); },
         {R, E, E}},
        {"a second one",
         [&] { EXPECT_EQ(spawner->AssignToFreeSlot(EntityType::DeliveryTruckReward2), 1); },
         {R, R, E}},
        {"the first is ordered", [&] { spawner->TriggerEnRoute(0, false); }, {N, L, E}},
        {"its en-route time passes", [&] { SetNow(10301.0); }, {A, L, E}},
        {"it is collected and drives off",
         [&] {
             Vehicle* truck = spawner->GetSpawnedVehicle(0);
             ASSERT_NE(truck, nullptr);
             bay = Bays(truck)->Bay;
             truck->Despawn();
         },
         {E, R, E}},
        {"the second is delivered for gems",
         [&] { EXPECT_EQ(spawner->InstantArrival(1), EntityType::DeliveryTruckReward2); },
         {E, E, E}},
        {"a third is won and everything cleared",
         [&] {
             spawner->AssignToFreeSlot(EntityType::DeliveryTruckReward3);
             spawner->TriggerEnRoute(0, false);
             spawner->ClearAll();
         },
         {E, E, E}},
    };
    for (const Step& step : steps) {
        step.Act();
        // An arrival is noticed only when the spawner steps, so each event gets a frame before the
        // states are read.
        Engine().RunFrames(1);
        EXPECT_EQ(StatesNow(), step.Expected) << step.Event;
    }
    EXPECT_EQ(bay, 0) << "a reward truck drives to bay 0";
}

TEST_F(SpawnerRewardDeliveriesTest, AnArrivingTruckDrivesInAndADepartingOneIsSentOffOnce) {
    spawner->AssignToFreeSlot(EntityType::DeliveryTruckReward1);
    spawner->TriggerEnRoute(0, true);
    EXPECT_DOUBLE_EQ(spawner->Slots()[0].m_spawnData.TimeOfArrival, 10300.0);
    // The departure counts from the arrival, not from the order: 10000 + 300 + 120.
    EXPECT_DOUBLE_EQ(spawner->Slots()[0].m_spawnData.TimeOfDeparture, 10420.0);
    Engine().RunFrames(1);
    // Until the arrival time the slot holds only data; no vehicle exists yet.
    EXPECT_EQ(spawner->GetSpawnedVehicle(0), nullptr);

    SetNow(10300.0);
    Engine().RunFrames(1);
    Vehicle* truck = spawner->GetSpawnedVehicle(0);
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->m_driveType, Vehicle::DriveType::RewardDelivery);
    EXPECT_EQ(Bays(truck)->Bay, 0);
    EXPECT_FALSE(Bays(truck)->Snapped) << "it drives in from outside the city";

    // Placed in the world as the delivery behaviour would park it.
    truck->SetPosition({3.0f, 0.0f, 3.0f});
    SetNow(10420.0);
    // The departure is due in each of the three frames, but the truck may get the message only
    // once.
    Engine().RunFrames(3);
    EXPECT_EQ(Bays(truck)->LeaveCityCount, 1);
}

TEST_F(SpawnerRewardDeliveriesTest, TwoTrucksWonInOneFlightAgainstOneFreeSlot) {
    HeldTrucks flyIn;
    // The two requests fill slots 0 and 1, leaving slot 2 as the only free one.
    ASSERT_TRUE(spawner->Request(EntityType::DeliveryTruckReward3));
    ASSERT_TRUE(spawner->Request(EntityType::DeliveryTruckReward3));
    platform::LogCapture log;

    EXPECT_EQ(spawner->SpawnToFreeSlot(EntityType::DeliveryTruckReward1), 2);
    EXPECT_FALSE(spawner->IsNewRewardDeliveryPossible()) << "the truck in the air holds the last slot";
    // A reserved slot counts as taken although its truck has not landed, so the second truck gets
    // -1 and a warning instead of sharing the slot.
    EXPECT_EQ(spawner->SpawnToFreeSlot(EntityType::DeliveryTruckReward2), -1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                             "SpawnerRewardDeliveries: no free delivery slot, the reward truck "
                             "DeliveryTruckReward2 is refused"));
    ASSERT_EQ(flyIn.Flights.size(), 1u) << "the refused truck never flies";

    // Saved and loaded while the icon is still in the air: it comes back waiting to be ordered.
    Reload();
    EXPECT_EQ(spawner->GetSlotType(2), EntityType::DeliveryTruckReward1);
    EXPECT_FALSE(spawner->TruckArrived(EntityType::DeliveryTruckReward1, 2))
        << "the old session's icon must not land a second copy";
    // The refused landing changes nothing: three slots are still assigned, each with one truck.
    EXPECT_EQ(spawner->GetNumAssignedSlots(), 3);

    spawner->ClearAll();
    EXPECT_EQ(spawner->SpawnToFreeSlot(EntityType::DeliveryTruckReward1), 0);
    EXPECT_EQ(spawner->SpawnToFreeSlot(EntityType::DeliveryTruckReward2), 1) << "distinct slots in the air";
    // The icons land in the opposite order to their launch; each must go to the slot reserved for
    // it, not to the first free one.
    EXPECT_TRUE(spawner->TruckArrived(EntityType::DeliveryTruckReward2, 1));
    EXPECT_TRUE(spawner->TruckArrived(EntityType::DeliveryTruckReward1, 0));
    EXPECT_EQ(spawner->GetSlotType(0), EntityType::DeliveryTruckReward1);
    EXPECT_EQ(spawner->GetSlotType(1), EntityType::DeliveryTruckReward2);
    EXPECT_EQ(spawner->TakeSnapshot().ActiveDeliveries->size(), 2u) << "landed trucks are saved once";
}

TEST_F(SpawnerRewardDeliveriesTest, WithoutAFlyInTheTruckLandsAtOnce) {
    // With no fly-in registered by the test, the same call that normally starts a flight puts the
    // truck in the slot itself and leaves nothing in the air.
    EXPECT_EQ(spawner->SpawnToFreeSlot(EntityType::DeliveryTruckReward2), 0);
    EXPECT_EQ(spawner->GetSlotType(0), EntityType::DeliveryTruckReward2);
    EXPECT_EQ(spawner->GetFlyingTruck(0), EntityType::None);
}

TEST_F(SpawnerRewardDeliveriesTest, TheExpressPanelShowsWhileATruckIsEnRoute) {
    PanelJournal panel;
    spawner->AssignToFreeSlot(EntityType::DeliveryTruckReward1);
    spawner->AssignToFreeSlot(EntityType::DeliveryTruckReward2);
    spawner->TriggerEnRoute(1, false);
    // Several frames pass with the truck en route, yet the journal may hold only one "show 1".
    Engine().RunFrames(3);
    // 900 s is past this truck's arrival, which closes the panel; the order for slot 0 then opens
    // it again.
    SetNow(10000.0 + 900.0);
    Engine().RunFrames(2);
    spawner->TriggerEnRoute(0, false);
    Engine().RunFrames(1);
    // Swaps the running session while slot 0 is still en route, so the instant close comes from
    // leaving the city and not from an arrival.
    m_city = Session{true, false, GameSlot::None, GameSlot::None, false};
    Engine().RunFrames(1);
    EXPECT_EQ(panel.Calls, (std::vector<std::string>{"show 1", "close", "show 0", "close instantly"}))
        << "opened once for the truck en route, closed at its arrival, and at once outside a city";
}

struct RestoreCase {
    const char* Name;
    std::vector<ActiveDeliveryRecord> Saved;
    // Per slot: the type held, whether its truck stands parked, and its times after the load.
    std::array<EntityType, 3> Types;
    // Entries left out of a case's braces read as false here and as 0.0 in the two time arrays, so
    // {} means no parked truck and no times.
    std::array<bool, 3> Parked;
    std::array<double, 3> Arrivals;
    std::array<double, 3> Departures;
};

TEST_F(SpawnerRewardDeliveriesTest, RestoreKeepsWaitingAndEnRouteTrucksAndParksTheArrivedOnes) {
    constexpr EntityType None = EntityType::None;
    constexpr EntityType R1 = EntityType::DeliveryTruckReward1;
    constexpr EntityType R2 = EntityType::DeliveryTruckReward2;
    constexpr EntityType T1 = EntityType::DeliveryTruckTutorial1;
    // The clock stands at 10000. An arrival at 9000 is past, so the truck is parked; one at 12000
    // stays a plain en-route entry. A departure at 11000 is kept, but one at 9500 is already over:
    // the truck is still parked and its departure reset to 0.0, so the player finds it waiting.
    // Slots 3 and -1 lie outside the three slots. When two entries name slot 1, the later one
    // leaves no trace, not even its arrival time.
    const RestoreCase cases[] = {
        {"waiting to be ordered", {{1, "DeliveryTruckReward1", 0.0, 0.0}}, {None, R1, None}, {}, {}, {}},
        {"still en route", {{0, "DeliveryTruckReward2", 12000.0, 0.0}}, {R2, None, None}, {}, {12000.0}, {}},
        {"arrived while away",
         {{0, "DeliveryTruckReward1", 9000.0, 0.0}},
         {R1, None, None},
         {true},
         {9000.0},
         {}},
        {"arrived, departs later",
         {{2, "DeliveryTruckReward1", 9000.0, 11000.0}},
         {None, None, R1},
         {false, false, true},
         {0.0, 0.0, 9000.0},
         {0.0, 0.0, 11000.0}},
        {"came and would have gone while away",
         {{0, "DeliveryTruckReward1", 9000.0, 9500.0}},
         {R1, None, None},
         {true},
         {9000.0},
         {0.0}},
        {"tutorial trucks use the slots too",
         {{0, "DeliveryTruckTutorial1", 0.0, 0.0}},
         {T1, None, None},
         {},
         {},
         {}},
        {"other types, bad names and slots are skipped",
         {{0, "DeliveryTruckAuto", 0.0, 0.0},
          {1, "NoSuchTruck", 0.0, 0.0},
          {3, "DeliveryTruckReward1", 0.0, 0.0},
          {-1, "DeliveryTruckReward1", 0.0, 0.0}},
         {None, None, None},
         {},
         {},
         {}},
        {"the first entry for a slot wins",
         {{1, "DeliveryTruckReward2", 0.0, 0.0}, {1, "DeliveryTruckReward1", 9000.0, 0.0}},
         {None, R2, None},
         {},
         {},
         {}},
    };
    for (const RestoreCase& c : cases) {
        SpawnerRewardDeliveries::Snapshot saved;
        saved.ActiveDeliveries = c.Saved;
        // The cases share one spawner, so a slot expected to be None also shows that the load
        // before it was cleared.
        spawner->Restore(&saved);
        for (int slot = 0; slot < 3; ++slot) {
            const DeliverySlot& state = spawner->Slots()[static_cast<size_t>(slot)];
            const auto i = static_cast<size_t>(slot);
            EXPECT_EQ(state.m_entityType, c.Types[i]) << c.Name << " slot " << slot;
            EXPECT_EQ(state.IsSpawned(), c.Parked[i]) << c.Name << " slot " << slot;
            EXPECT_DOUBLE_EQ(state.m_spawnData.TimeOfArrival, c.Arrivals[i]) << c.Name << " slot " << slot;
            EXPECT_DOUBLE_EQ(state.m_spawnData.TimeOfDeparture, c.Departures[i])
                << c.Name << " slot " << slot;
            if (state.IsSpawned()) {
                // A truck restored from a save is placed directly in its bay, unlike one that
                // falls due in play and drives in.
                EXPECT_TRUE(Bays(state.m_vehicle.Get())->Snapped) << c.Name << ": it stands in its bay";
            }
        }
    }
}

TEST_F(SpawnerRewardDeliveriesTest, AnArrivedTruckReadsArrivedAfterTheLoad) {
    SpawnerRewardDeliveries::Snapshot saved;
    saved.ActiveDeliveries = {{0, "DeliveryTruckReward1", 9000.0, 0.0}};
    spawner->Restore(&saved);
    // The HUD state is read after one frame, so the spawner has stepped once since the load.
    Engine().RunFrames(1);
    DeliverySlot* slot = spawner->GetSlot(0);
    EXPECT_EQ(slot->m_hudState, HUDState::Arrived);
    EXPECT_EQ(slot->GetHUDText(slot->m_hudState), "Arrived!");
    EXPECT_EQ(spawner->Slots()[1].m_hudState, HUDState::Empty);
}

TEST_F(SpawnerRewardDeliveriesTest, NothingIsRestoredWithoutARecordOrOutsideACity) {
    SpawnerRewardDeliveries::Snapshot saved;
    saved.ActiveDeliveries = {{0, "DeliveryTruckReward1", 0.0, 0.0}};
    spawner->Restore(nullptr);
    EXPECT_EQ(spawner->GetNumAssignedSlots(), 0);
    spawner->Restore(&saved);
    EXPECT_EQ(spawner->GetNumAssignedSlots(), 1);

    // A session left at its defaults is not a played city. Restoring under it takes no record and
    // also empties the slot filled by the load before.
    Session title;
    Session::SetCurrent(&title);
    spawner->Restore(&saved);
    EXPECT_EQ(spawner->GetNumAssignedSlots(), 0);
}

} // namespace
