#pragma once

#include "core/EntityRarity.h"
#include "core/EntityType.h"
#include "core/IntRange.h"
#include "core/TimeRange.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "progression/RarityMix.h"
#include "vehicles/CitizenSelector.h"
#include "vehicles/SpawnerCitizenVehiclesRecord.h"

#include <string>
#include <vector>

class Vehicle;

// Citizens arriving at the city gate: times the next arrival on the city clock from the population, draws
// its car from the citizen selector and keeps the queue of cars waiting at the gate, each with the time at
// which it gives up. A load replays the arrivals and departures of the time away. A scene singleton.
class SpawnerCitizenVehicles : public platform::SceneSingleton<SpawnerCitizenVehicles, platform::Component> {
public:
    enum class SpawnMode : int32_t {
        Off = 0,
        Tutorial1stCar = 1,
        TutorialMoreCars = 2,
        Normal = 3,
    };

    // One row of the en-route table: the wait before the next citizen while the city and queue population
    // lies in the range.
    struct ArrivalTime {
        IntRange m_populationRange;
        TimeRange m_enRouteTimeRange;
    };

    // The catch-up's working state, built and dropped within one load.
    struct SimData {
        struct Arrival {
            EntityRarity citizenRarity = EntityRarity::Rarity0;
            // None while no car type has been chosen.
            EntityType citizenType = EntityType::None;
            double timeOfDeparture = 0.0;
        };
        // type -1 is an arrival, otherwise the queue index of the car that departs.
        struct SimAction {
            int type = -1;
            double time = 0.0;
        };

        float enRouteTimeSpan = 0.0f;
        double timeOfNextArrival = 0.0;
        std::vector<Arrival> arrivals;

        // Appending clears the simulated timer.
        void AddToQueue(EntityRarity rarity, EntityType type, double time);
        void RemoveFromQueue(int queueIndex);
        // An arrival wins a tie with a departure; of equal departures the one nearer the front wins.
        SimAction NextAction() const;
    };

    using Snapshot = SpawnerCitizenVehiclesRecord;

    static constexpr int kMaxSimulationEvents = 1000;
    // A queued car that never got into the world is dropped this long after its wait ran out.
    static constexpr double kUnplacedGraceSecs = 30.0;

    int m_maxQueuedCars = 3;
    std::vector<RarityMix> m_rarityMixBuckets;
    std::vector<ArrivalTime> m_arrivalTimes;
    SpawnMode m_spawnMode = SpawnMode::Off;

    int NumQueuedCars() const { return static_cast<int>(m_arrivals.size()); }
    bool IsQueueFull() const { return NumQueuedCars() >= m_maxQueuedCars; }
    int CityAndQueuePopulation() const;
    Vehicle* FrontOfQueue() const;
    double TimeOfNextArrival() const { return m_timeOfNextArrival; }
    void SetTimeOfNextArrival(double time) { m_timeOfNextArrival = time; }
    float EnRouteTimeSpan() const { return m_enRouteTimeSpan; }
    void SetEnRouteTimeSpan(float span) { m_enRouteTimeSpan = span; }
    bool IsScheduledToArrive() const { return m_timeOfNextArrival > 0.0; }
    // Negative when nothing is scheduled.
    float SecsUntilArrival() const;
    int SecsUntilArrival_Int() const;
    // False (and 0) when the vehicle is not queued.
    bool GetSecsBeforeDeparture(const Vehicle& vehicle, float& seconds) const;
    // The first row containing the population draws the span; -1 when no row does.
    float GetNextEnRouteTime(int cityAndQueuePopulation) const;
    const CitizenSelector& Selector() const { return m_citizenSelector; }

    // "Population: {0} in city + {1} in queue\nNext citizen arrival: {2}\nSpawnerCitizenVehicles: {3}".
    std::string GetDebugText() const;
    // The next citizen arrives that many seconds earlier; applied even when nothing is scheduled.
    void ReduceArrivalTime(int attractionResource);
    int SpawnNextVehicle();
    // The queue index of the new car, or -1. Debug buttons call it with their rarity.
    int SpawnNextVehicle(EntityRarity rarity);
    // Placed standing at its queue place when spawnAtGate; the queue index, or -1 when the queue is full.
    int Spawn(EntityType entityType, bool spawnAtGate);
    // Drops the car and moves the cars behind it up; nothing when it is not queued.
    void RemoveVehicleFromArrivals(const Vehicle& vehicle);
    void ResetSpawnTimer();
    void ClearAll();
    void ResetForNewGame();
    Snapshot TakeSnapshot() const;
    // Null or a record without rarities behaves as ResetForNewGame.
    void Restore(const Snapshot* data);
    // The time away replayed on the city clock up to `now`, with the city's population held fixed.
    SimData RunSimulation(const Snapshot& snapshotData, double now, int cityPopulation);

protected:
    void Start() override;
    void Update() override;

private:
    struct ArrivedCar {
        platform::Ref<Vehicle> m_vehicle;
        double m_timeOfDeparture = 0.0;
    };

    // Logs every citizen pool without a car: its citizens come in Common cars.
    static void CheckPools();
    void StepDepartures(double now);
    void StepArrival();
    void StepMode();
    void ClearTimer();
    // The saved arrivals that are citizen cars, as many as the queue holds; the others are logged.
    Snapshot WithQueueableArrivals(const Snapshot& data) const;
    void RestoreAtGate(const Snapshot& data);
    void RestoreWithCatchUp(const Snapshot& data);
    // Spawns at the gate with the given departure time and logs it; false once the queue is full.
    bool SpawnRestored(EntityType type, double timeOfDeparture);
    static float WaitTimeAtGate(EntityRarity rarity);
    static float WaitTimeAtGate(const Vehicle& vehicle);
    int FindQueued(const Vehicle& vehicle) const;
    void DropDestroyed();

    CitizenSelector m_citizenSelector;
    double m_timeOfNextArrival = 0.0;
    float m_enRouteTimeSpan = 0.0f;
    std::vector<ArrivedCar> m_arrivals;
};

PLATFORM_ENUM_MEMBERS(SpawnerCitizenVehicles::SpawnMode, Off, Tutorial1stCar, TutorialMoreCars, Normal);
