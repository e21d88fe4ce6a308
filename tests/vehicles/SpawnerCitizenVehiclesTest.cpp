/*
 * Tests the spawner that brings citizen cars to a gate queue of three places and sends them off
 * when their wait ends. While the player is away, RunSimulation replays arrivals and departures on
 * plain data, without creating vehicles; Restore turns saved entries into queued cars. The fixture
 * removes chance from the en-route time, so departure times can be worked out by hand. Later tests
 * change the table, the level or the saved snapshot, then compare the queue, the timer and the
 * log.
 */
#include "vehicles/SpawnerCitizenVehicles.h"

#include "core/GameContext.h"
#include "core/Session.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "support/FakeGameContext.h"
#include "vehicles/CitizenData.h"
#include "vehicles/CitizenRarityData.h"
#include "vehicles/CitySession.h"
#include "vehicles/QueueComponent.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleDatabase.h"
#include "vehicles/VehicleFixture.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using R = EntityRarity;
using SimData = SpawnerCitizenVehicles::SimData;
using Snapshot = SpawnerCitizenVehicles::Snapshot;

// A controller that only tells the city level.
using LevelContext = support::FakeGameContext;

// A city on screen: the spawner steps only outside the title screen.
class PlayedCity : public Session {
public:
    // Remembers the session it replaces before it makes itself current, so the destructor can put
    // that one back for the next test.
    PlayedCity() : m_previous(&Session::Current()) {
        m_isTitleScreen = false;
        SetCurrent(this);
    }
    ~PlayedCity() { SetCurrent(m_previous); }
    PlayedCity(const PlayedCity&) = delete;
    PlayedCity& operator=(const PlayedCity&) = delete;

private:
    // Not owned; it has to outlive this object, because the destructor makes it current again.
    Session* m_previous;
};

// Four pools waiting 100, 200, 300 and 400 s at the gate, one en-route row of exactly 50 s for any
// population, and the spawner on the city clock at 0.
class SpawnerCitizenVehiclesTest : public vehicle_test::VehicleFixture {
protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        platform::Random::InitState(99);
        platform::GameObject* root = platform::GameObject::Create("VehicleDatabase");
        // The root stays inactive until all pools and their cars hang below it, so whatever the
        // database reads from its children on activation is complete.
        root->SetActive(false);
        const EntityType cars[4] = {EntityType::Citizen0_1, EntityType::Citizen1_1, EntityType::Citizen2_1,
                                    EntityType::Citizen3_1};
        for (int i = 0; i < 4; ++i) {
            auto* pool =
                platform::GameObject::Create("Pool", root->GetTransform())->AddComponent<CitizenRarityData>();
            pool->m_entityRarity = static_cast<R>(i);
            pool->m_waitTimeAtGate = {TimeUnits::Seconds, 100.0f * static_cast<float>(i + 1)};
            platform::GameObject* car = platform::GameObject::Create("Car", pool->GetTransform());
            car->AddComponent<VehicleData>()->m_entityType = cars[i];
            car->AddComponent<CitizenData>();
        }
        database = root->AddComponent<VehicleDatabase>();
        database->m_citizenPools = {};
        root->SetActive(true);
        spawner =
            platform::GameObject::Create("SpawnerCitizenVehicles")->AddComponent<SpawnerCitizenVehicles>();
        spawner->m_arrivalTimes = {{{0, 1000}, {TimeUnits::Seconds, 50.0f, 50.0f}}};
        spawner->m_rarityMixBuckets = {{1, 1, 1, 1}};
    }

    // The simulation starts its event lines with a bracketed clock time, so filtering on '['
    // leaves out other messages such as the closing "simulation finished.".
    std::vector<std::string> LogLinesStartingWith(const platform::LogCapture& log, char first) const {
        std::vector<std::string> lines;
        for (const std::string& line : log.Messages()) {
            if (!line.empty() && line[0] == first) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    LevelContext context;
    PlayedCity session;
    VehicleDatabase* database = nullptr;
    SpawnerCitizenVehicles* spawner = nullptr;
};

TEST(SpawnerCitizenVehiclesSimTest,
     TheNextEventIsTheEarliestWithArrivalsWinningTiesAndTheFrontWinningEqualDepartures) {
    struct Case {
        const char* Name;
        double NextArrival;
        std::vector<double> Departures;
        int Type;
        double Time;
    };
    // Type -1 stands for an arrival, any other value is the queue index of the departing car. With
    // an arrival at 100 and departures at 150 and 90, the car at index 1 leaves first, at 90. An
    // arrival time of 0.0 means none is scheduled, not the earliest moment, so in the fifth case
    // 110 wins. With nothing at all the type is still -1, and only the time 0.0 tells it from a
    // real arrival.
    const Case cases[] = {
        {"arrival earlier", 100.0, {150.0}, -1, 100.0},
        {"departure earlier", 100.0, {150.0, 90.0}, 1, 90.0},
        {"arrival wins a tie", 100.0, {100.0}, -1, 100.0},
        {"front wins equal departures", 100.0, {150.0, 80.0, 80.0}, 1, 80.0},
        {"nothing scheduled", 0.0, {120.0, 110.0}, 1, 110.0},
        {"nothing at all", 0.0, {}, -1, 0.0},
    };
    for (const Case& c : cases) {
        SimData sim;
        for (double departure : c.Departures) {
            sim.arrivals.push_back({R::Rarity0, EntityType::Citizen0_1, departure});
        }
        sim.timeOfNextArrival = c.NextArrival;
        const SimData::SimAction action = sim.NextAction();
        EXPECT_EQ(action.type, c.Type) << c.Name;
        EXPECT_EQ(action.time, c.Time) << c.Name;
    }
}

TEST_F(SpawnerCitizenVehiclesTest, TheCatchUpReplaysArrivalsAndDeparturesInOrderUpToNow) {
    Snapshot saved;
    saved.AvailableRarities = std::vector<R>{};
    saved.TimeOfNextArrival = 1000.0;
    saved.EnRouteTimeSpan = 50.0f;
    saved.Arrivals = std::vector<Snapshot::Arrival>{{"Citizen1_1", 1040.0}};
    spawner->Restore(nullptr);
    platform::LogCapture log;
    // Common only at level 1, waiting 100 s: an arrival at 1000, the saved car's departure at 1040, which
    // re-times the pending arrival from 1050 to 1040 + 50, and that arrival; the first new car would leave
    // at 1100, after now.
    const SimData sim = spawner->RunSimulation(saved, 1099.0, 0);
    // The saved car has left and two new ones wait. They came at 1000 and 1090 and stay 100 s
    // each, hence the departures at 1100 and 1190 below.
    ASSERT_EQ(sim.arrivals.size(), 2u);
    EXPECT_EQ(sim.arrivals[0].timeOfDeparture, 1100.0);
    EXPECT_EQ(sim.arrivals[0].citizenType, EntityType::None) << "a car type is chosen only at the gate";
    EXPECT_EQ(sim.arrivals[1].timeOfDeparture, 1190.0);
    // The last arrival at 1090 sets the next one 50 s later, past the 1099 at which the replay
    // stops.
    EXPECT_EQ(sim.timeOfNextArrival, 1140.0);
    EXPECT_EQ(sim.enRouteTimeSpan, 50.0f);
    // The bracketed times are the event times in clock form: 1000 s is 16:40, 1040 s is 17:20 and
    // 1090 s is 18:10.
    EXPECT_EQ(LogLinesStartingWith(log, '['),
              (std::vector<std::string>{
                  "[0 days 00:16:40] Rarity0 citizen arrived (waiting for 1 min 40 sec), now 2 in queue",
                  "[0 days 00:17:20] Rarity1 citizen departed (queue index 0), now 1 in queue",
                  "[0 days 00:18:10] Rarity0 citizen arrived (waiting for 1 min 40 sec), now 2 in queue",
              }));
}

TEST_F(SpawnerCitizenVehiclesTest, TheCatchUpStopsAfterAThousandEventsWhateverTimeIsLeft) {
    // A car may come every second, so the three places fill quickly and the waits set the pace.
    // Each car costs an arrival and a departure: a thousand events cover about 500 cars, which at
    // 100 s and three places is some 17,000 s, far short of the 1.0e7 asked for.
    spawner->m_arrivalTimes = {{{0, 1000}, {TimeUnits::Seconds, 1.0f, 1.0f}}};
    spawner->Restore(nullptr);
    Snapshot saved;
    saved.AvailableRarities = std::vector<R>{};
    saved.TimeOfNextArrival = 1.0;
    platform::LogCapture log;
    const SimData sim = spawner->RunSimulation(saved, 1.0e7, 0);
    EXPECT_EQ(LogLinesStartingWith(log, '[').size(), 1000u);
    EXPECT_EQ(log.Messages().back(), "simulation finished.");
    EXPECT_LE(sim.arrivals.size(), 3u);
    // After hitting the cap the simulation does not move the timer up to now, so code that takes
    // over the result has to cope with an arrival time in the past.
    EXPECT_LT(sim.timeOfNextArrival, 1.0e7) << "the timer may already be due";
}

TEST_F(SpawnerCitizenVehiclesTest,
       ALoadAtLevelZeroPutsTheSavedCarsBackAtTheGateWhileLaterLevelsReplayAndKeepTheTimer) {
    Snapshot saved;
    saved.AvailableRarities = std::vector<R>{R::Rarity2};
    saved.RarityMixBucketIndex = 6;
    saved.TimeOfNextArrival = 500.0;
    saved.EnRouteTimeSpan = 50.0f;
    // The bad name sits between two good ones to show that a skipped entry neither ends the
    // loading nor leaves a gap in the queue.
    saved.Arrivals =
        std::vector<Snapshot::Arrival>{{"Citizen2_1", -20.0}, {"NoSuchCar", 10.0}, {"Citizen0_1", 30.0}};
    // The same snapshot is loaded twice into one spawner. The count of two in the second round
    // also shows that the cars of the first load were removed, not added to.
    for (int level : {0, 4}) {
        context.Level = level;
        spawner->Restore(&saved);
        ASSERT_EQ(spawner->NumQueuedCars(), 2) << "level " << level << ": the damaged entry is skipped";
        EXPECT_EQ(spawner->FrontOfQueue()->m_entityType, EntityType::Citizen2_1);
        float seconds = 0.0f;
        ASSERT_TRUE(spawner->GetSecsBeforeDeparture(*spawner->FrontOfQueue(), seconds));
        EXPECT_EQ(seconds, -20.0f) << "an ended wait comes back as saved";
        EXPECT_EQ(spawner->Selector().AvailableRarities(), (std::vector<R>{R::Rarity2}));
        EXPECT_EQ(spawner->Selector().RarityMixBucketIndex(), 6);
        // Restore leaves spawning off at either level; it has to be switched on separately.
        EXPECT_EQ(spawner->m_spawnMode, SpawnerCitizenVehicles::SpawnMode::Off);
        // Level 0 discards the saved timer and en-route span but keeps the cars and the rarity
        // selection; level 4 keeps all of them.
        EXPECT_EQ(spawner->TimeOfNextArrival(), level == 0 ? 0.0 : 500.0);
        EXPECT_EQ(spawner->EnRouteTimeSpan(), level == 0 ? 0.0f : 50.0f);
    }
}

// A damaged or very old city's clock puts the next arrival far beyond what whole seconds in an int hold.
TEST_F(SpawnerCitizenVehiclesTest, TheWholeSecondsToTheNextArrivalSaturate) {
    const double now = CitySession::LifeTimeNow();
    struct Case {
        double Arrival;
        int Seconds;
    };
    // An offset of 1e12 s does not fit an int, whose limit is about 2.1e9, and converting such a
    // double directly is undefined in C++; the result has to be clamped first. The last case shows
    // that 2.5 s reads as 3, so the part second is not cut off.
    for (const Case c : {Case{now + 1e12, std::numeric_limits<int>::max()},
                         Case{now - 1e12, std::numeric_limits<int>::min()}, Case{now + 2.5, 3}}) {
        spawner->SetTimeOfNextArrival(c.Arrival);
        EXPECT_EQ(spawner->SecsUntilArrival_Int(), c.Seconds) << c.Arrival - now;
    }
}

TEST_F(SpawnerCitizenVehiclesTest, ARestoreWithoutRaritiesStartsAsANewCity) {
    // AvailableRarities is left unset, which differs from the empty list used in other tests.
    // Without it the rest of the snapshot, cars and timer included, is ignored and all four
    // rarities become available.
    Snapshot saved;
    saved.TimeOfNextArrival = 500.0;
    saved.Arrivals = std::vector<Snapshot::Arrival>{{"Citizen0_1", 30.0}};
    spawner->Restore(&saved);
    EXPECT_EQ(spawner->NumQueuedCars(), 0);
    EXPECT_EQ(spawner->TimeOfNextArrival(), 0.0);
    EXPECT_EQ(spawner->Selector().AvailableRarities(),
              (std::vector<R>{R::Rarity0, R::Rarity1, R::Rarity2, R::Rarity3}));
}

TEST_F(SpawnerCitizenVehiclesTest, TheQueueHoldsThreeCarsRenumbersOnRemovalAndSavesFrontFirst) {
    spawner->ResetForNewGame();
    platform::LogCapture log;
    // Spawn returns the place taken in the queue, counted from the front at 0, or -1 when the
    // three places are full.
    EXPECT_EQ(spawner->Spawn(EntityType::Citizen0_1, false), 0);
    EXPECT_EQ(spawner->Spawn(EntityType::Citizen1_1, false), 1);
    EXPECT_EQ(spawner->Spawn(EntityType::Citizen2_1, false), 2);
    EXPECT_EQ(spawner->Spawn(EntityType::Citizen3_1, false), -1);
    EXPECT_EQ(log.Messages().back(), "can't spawn citizen vehicle because queue is full");
    float seconds = 0.0f;
    ASSERT_TRUE(spawner->GetSecsBeforeDeparture(*spawner->FrontOfQueue(), seconds));
    EXPECT_EQ(seconds, 100.0f) << "a Common citizen's wait";

    Vehicle* front = spawner->FrontOfQueue();
    spawner->RemoveVehicleFromArrivals(*front);
    // The second removal of the same car must change nothing: the count below stays at two, so no
    // other car loses its place.
    spawner->RemoveVehicleFromArrivals(*front);
    EXPECT_EQ(spawner->NumQueuedCars(), 2);
    EXPECT_FALSE(spawner->GetSecsBeforeDeparture(*front, seconds));
    const Snapshot snapshot = spawner->TakeSnapshot();
    ASSERT_TRUE(snapshot.Arrivals.has_value());
    ASSERT_EQ(snapshot.Arrivals->size(), 2u);
    EXPECT_EQ((*snapshot.Arrivals)[0].EntityType, "Citizen1_1");
    // The clock stands at 0 and this car's pool waits 200 s, so it leaves at 200; renumbering must
    // not change that time.
    EXPECT_EQ((*snapshot.Arrivals)[0].TimeOfDeparture, 200.0);
    EXPECT_EQ((*snapshot.Arrivals)[1].EntityType, "Citizen2_1");

    // Removal only takes the car out of the queue. The vehicle itself lives on and ClearAll no
    // longer reaches it through the queue, so it is despawned here.
    front->Despawn();
    spawner->ClearAll();
    EXPECT_EQ(spawner->NumQueuedCars(), 0);
}

TEST_F(SpawnerCitizenVehiclesTest, TheEnRouteTableTakesTheFirstMatchingRowAndNoRowMeansNoArrival) {
    // The first two rows overlap on purpose: 5 matches both and takes the 10 s of the first, while
    // 6 falls through to the second, whose minute comes back as 60 s. Both ends of a range belong
    // to it, as 5, 9 and 30 show. In the gap after 9 and beyond 30 the result is -1, which must
    // not be used as a time.
    spawner->m_arrivalTimes = {{{0, 5}, {TimeUnits::Seconds, 10.0f, 10.0f}},
                               {{3, 9}, {TimeUnits::Minutes, 1.0f, 1.0f}},
                               {{20, 30}, {TimeUnits::Seconds, 5.0f, 5.0f}}};
    const struct {
        int Population;
        float Span;
    } cases[] = {{0, 10.0f}, {5, 10.0f}, {6, 60.0f}, {9, 60.0f}, {10, -1.0f}, {30, 5.0f}, {31, -1.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(spawner->GetNextEnRouteTime(c.Population), c.Span) << "population " << c.Population;
    }
}

} // namespace

namespace {

// The fixture's map has no roads, so no queued car ever gets into the world.
TEST_F(SpawnerCitizenVehiclesTest, ACarThatNeverReachedTheQueueIsDroppedOnceItsWaitIsLongOver) {
    Snapshot saved;
    saved.AvailableRarities = std::vector<R>{};
    // Negative times are waits that have already ended. The two cars are 31 s and 29 s overdue, on
    // either side of the limit, so only the first may be dropped.
    saved.Arrivals = std::vector<Snapshot::Arrival>{{"Citizen0_1", -31.0}, {"Citizen1_1", -29.0}};
    context.Level = 0;
    spawner->Restore(&saved);
    ASSERT_EQ(spawner->NumQueuedCars(), 2);
    // The Ref reads null once the vehicle is gone, where a raw pointer would dangle. The id is
    // copied below for the same reason: the log line is checked after the car no longer exists.
    const platform::Ref<Vehicle> stale(spawner->FrontOfQueue());
    const int64_t staleId = stale->m_spawnId;
    platform::LogCapture log;
    Engine().RunFrames(2);
    EXPECT_EQ(stale.Get(), nullptr);
    ASSERT_EQ(spawner->NumQueuedCars(), 1);
    EXPECT_EQ(spawner->FrontOfQueue()->m_entityType, EntityType::Citizen1_1);
    const std::vector<std::string> messages = log.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "vehicle [" + std::to_string(staleId) +
                            "] never reached its place in the gate queue; despawned"),
              messages.end());
}

TEST_F(SpawnerCitizenVehiclesTest, ALeavingCarWithNoWayOutIsRemovedAfterHalfAMinute) {
    QueueComponent::RegisterKind();
    spawner->ResetForNewGame();
    ASSERT_EQ(spawner->Spawn(EntityType::Citizen0_1, false), 0);
    Vehicle* car = spawner->FrontOfQueue();
    const platform::Ref<Vehicle> ref(car);
    car->SendMessage(VehicleMessage::LeaveCity);
    // The order to leave is sent twice on purpose; the queue count and the time of removal must
    // hold all the same.
    car->SendMessage(VehicleMessage::LeaveCity);
    EXPECT_EQ(spawner->NumQueuedCars(), 0) << "a car sent away gives its place up at once";
    // At 60 frames a second the car is still there after 29 s and gone after 31 s, which puts the
    // removal at about half a minute.
    Engine().RunFrames(60 * 29);
    ASSERT_NE(ref.Get(), nullptr) << "the departure still retries";
    Engine().RunFrames(60 * 2);
    EXPECT_EQ(ref.Get(), nullptr);
}

} // namespace
