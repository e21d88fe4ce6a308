/*
 * Runs the queue of citizen cars at the city gate: who stands in it, when each car gives up
 * waiting and when the next one comes. A car's index in m_arrivals is its queue position, which is
 * sent to the car at the spawn and again after every removal. Each frame overdue cars are sent
 * away first, then a due car is spawned, then the spawn mode plans the next arrival or tops up the
 * tutorial cars. Restore clears the queue and, except at level 0, simulates the time that has
 * passed since the save.
 */
#include "vehicles/SpawnerCitizenVehicles.h"

#include "core/Entity.h"
#include "core/GameContext.h"
#include "core/Session.h"
#include "core/TimeString.h"
#include "map/Map.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/text/Format.h"
#include "render/CameraController.h"
#include "vehicles/CitizenData.h"
#include "vehicles/CitizenRarityData.h"
#include "vehicles/CitySession.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleDatabase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const EntityRarityDictionary<CitizenRarityData*>& CitizenPools() {
    // An empty dictionary that lives as long as the program, so that a reference can be returned
    // even without a database.
    static const EntityRarityDictionary<CitizenRarityData*> kNone;
    return VehicleDatabase::Instance != nullptr ? VehicleDatabase::Instance->CitizenData() : kNone;
}

void MarkSave() {
    Session::Current().Save();
}

bool IsLoading() {
    return GameContext::Instance != nullptr && GameContext::Instance->IsLoading();
}

} // namespace

int SpawnerCitizenVehicles::CityAndQueuePopulation() const {
    const int city = Map::Instance != nullptr ? Map::Instance->GetCityPopulation() : 0;
    return city + NumQueuedCars();
}

// Null for an empty queue, and also when the front car has been destroyed but not yet dropped from
// the list.
Vehicle* SpawnerCitizenVehicles::FrontOfQueue() const {
    return m_arrivals.empty() ? nullptr : m_arrivals.front().m_vehicle.Get();
}

// Means something only while an arrival is scheduled: with the time at 0 the result is minus the
// city's age.
float SpawnerCitizenVehicles::SecsUntilArrival() const {
    return static_cast<float>(m_timeOfNextArrival - CitySession::LifeTimeNow());
}

int SpawnerCitizenVehicles::SecsUntilArrival_Int() const {
    // A damaged or very old city's clock can put the arrival far outside an int's range.
    const double seconds = std::ceil(m_timeOfNextArrival - CitySession::LifeTimeNow());
    // Tested before the clamp, which would let a NaN through to the cast, where the result is
    // undefined. Rounding up above makes 0.2 seconds left show as 1, so 0 appears only once the
    // car is due.
    if (std::isnan(seconds)) {
        return 0;
    }
    return static_cast<int>(std::clamp(seconds, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

int SpawnerCitizenVehicles::FindQueued(const Vehicle& vehicle) const {
    for (size_t i = 0; i < m_arrivals.size(); ++i) {
        if (m_arrivals[i].m_vehicle.Get() == &vehicle) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A car not in the queue gives false and 0 seconds. For a queued car the result can be negative,
// when its time is up but it has not been sent away yet.
bool SpawnerCitizenVehicles::GetSecsBeforeDeparture(const Vehicle& vehicle, float& seconds) const {
    const int index = FindQueued(vehicle);
    if (index < 0) {
        seconds = 0.0f;
        return false;
    }
    seconds = static_cast<float>(m_arrivals[static_cast<size_t>(index)].m_timeOfDeparture -
                                 CitySession::LifeTimeNow());
    return true;
}

// The first row whose range holds the population wins, so the order of the rows matters where
// ranges overlap. The -1 for no match tells StepMode to plan nothing.
float SpawnerCitizenVehicles::GetNextEnRouteTime(int cityAndQueuePopulation) const {
    for (const ArrivalTime& row : m_arrivalTimes) {
        if (row.m_populationRange.IsInRange(cityAndQueuePopulation)) {
            return row.m_enRouteTimeRange.SecondsInRange();
        }
    }
    return -1.0f;
}

std::string SpawnerCitizenVehicles::GetDebugText() const {
    const int population = Map::Instance != nullptr ? Map::Instance->GetCityPopulation() : 0;
    const std::string nextArrival =
        IsScheduledToArrive() ? TimeString::Timer(SecsUntilArrival(), false) : std::string("<not scheduled>");
    return platform::Format("Population: {0} in city + {1} in queue\nNext citizen arrival: {2}\n"
                            "SpawnerCitizenVehicles: {3}",
                            population, NumQueuedCars(), nextArrival, platform::EnumToString(m_spawnMode));
}

// Each unit takes one second off the wait: an arrival at 500 reduced by 30 comes at 470.
void SpawnerCitizenVehicles::ReduceArrivalTime(int attractionResource) {
    m_timeOfNextArrival -= attractionResource;
}

int SpawnerCitizenVehicles::SpawnNextVehicle() {
    return SpawnNextVehicle(m_citizenSelector.GetNextRarity());
}

int SpawnerCitizenVehicles::SpawnNextVehicle(EntityRarity rarity) {
    return Spawn(m_citizenSelector.GetNextCitizenVehicle(rarity), false);
}

float SpawnerCitizenVehicles::WaitTimeAtGate(EntityRarity rarity) {
    const CitizenRarityData* pool = VehicleDatabase::Instance != nullptr
                                        ? VehicleDatabase::Instance->GetCitizenRarityData(rarity)
                                        : nullptr;
    return pool != nullptr ? pool->m_waitTimeAtGate.Seconds() : 0.0f;
}

// The pool the citizen itself belongs to comes first; the rarity derived from the entity type is
// only the fallback for a car without such data.
float SpawnerCitizenVehicles::WaitTimeAtGate(const Vehicle& vehicle) {
    const VehicleData* data = vehicle.GetVehicleData();
    const CitizenData* citizen = data != nullptr ? data->GetCitizenData() : nullptr;
    const CitizenRarityData* pool = citizen != nullptr ? citizen->GetCitizenRarityData() : nullptr;
    return pool != nullptr ? pool->m_waitTimeAtGate.Seconds()
                           : WaitTimeAtGate(Entity::GetCarRarityType(vehicle.m_entityType));
}

// Returns the new car's queue index, or -1 when the queue is full or the type is no car. The index
// is also its place in m_arrivals, which SpawnRestored relies on to set the departure time.
int SpawnerCitizenVehicles::Spawn(EntityType entityType, bool spawnAtGate) {
    if (IsQueueFull()) {
        platform::Log::Error("can't spawn citizen vehicle because queue is full");
        return -1;
    }
    if (!Entity::IsCar(entityType)) {
        platform::Log::Error("can't spawn citizen vehicle of type " + platform::EnumToString(entityType));
        return -1;
    }
    Vehicle* vehicle = Vehicle::Spawn(entityType, Vehicle::DriveType::QueueCommute);
    // Read before the car is added, so it is the index the car is about to get: with two cars
    // waiting the new one gets 2.
    const int queueIndex = NumQueuedCars();
    vehicle->SendMessage(VehicleMessage::SetQueuePosition, queueIndex);
    if (spawnAtGate) {
        vehicle->SendMessage(VehicleMessage::SnapToGate);
    }
    m_arrivals.push_back({vehicle, CitySession::LifeTimeNow() + WaitTimeAtGate(*vehicle)});
    MarkSave();
    return queueIndex;
}

// Closes the gap a car leaves. With cars A, B and C queued, removing A sends 0 to B and 1 to C,
// and each drives on by one place. A car that is not queued changes nothing, so the several paths
// that report the same car may all call this. It does not save; StepDepartures does that itself.
void SpawnerCitizenVehicles::RemoveVehicleFromArrivals(const Vehicle& vehicle) {
    const int index = FindQueued(vehicle);
    if (index < 0) {
        return;
    }
    m_arrivals.erase(m_arrivals.begin() + index);
    // Must come after the erase, whose index it would shift, and before the loop, which uses each
    // car without a null test.
    DropDestroyed();
    for (size_t i = 0; i < m_arrivals.size(); ++i) {
        Vehicle* car = m_arrivals[i].m_vehicle.Get();
        car->SendMessage(VehicleMessage::SetQueuePosition, static_cast<int>(i));
        // Wakes a car that stopped at its old place, so that its Tick runs on to the new stop. A
        // car without a route has nothing to drive along yet.
        if (car->GetRoadLine() != nullptr) {
            car->IsDriving = true;
        }
    }
}

void SpawnerCitizenVehicles::DropDestroyed() {
    std::erase_if(m_arrivals, [](const ArrivedCar& car) { return car.m_vehicle.Get() == nullptr; });
}

void SpawnerCitizenVehicles::ResetSpawnTimer() {
    ClearTimer();
}

// A time of 0 means no arrival is planned; the steps below test for a time greater than 0.
void SpawnerCitizenVehicles::ClearTimer() {
    m_timeOfNextArrival = 0.0;
    m_enRouteTimeSpan = 0.0f;
}

void SpawnerCitizenVehicles::ClearAll() {
    platform::Log::Info("SpawnerCitizenVehicles: ClearAll");
    // Works on a copy, because a queued car that gets OnDespawn calls RemoveVehicleFromArrivals,
    // which would change the list under the loop.
    const std::vector<ArrivedCar> queued = m_arrivals;
    for (const ArrivedCar& car : queued) {
        if (Vehicle* vehicle = car.m_vehicle.Get()) {
            vehicle->Despawn();
        }
    }
    m_arrivals.clear();
    ClearTimer();
    // Restore goes through here as well, so a spawn mode has to be set again after loading.
    m_spawnMode = SpawnMode::Off;
}

void SpawnerCitizenVehicles::ResetForNewGame() {
    ClearAll();
    m_citizenSelector.Init(&m_rarityMixBuckets, CitizenPools());
}

SpawnerCitizenVehicles::Snapshot SpawnerCitizenVehicles::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.AvailableRarities = m_citizenSelector.AvailableRarities();
    snapshot.RarityMixBucketIndex = m_citizenSelector.RarityMixBucketIndex();
    snapshot.EnRouteTimeSpan = m_enRouteTimeSpan;
    snapshot.TimeOfNextArrival = m_timeOfNextArrival;
    // Created even for an empty queue, so that the record tells an empty queue from a missing
    // list.
    snapshot.Arrivals.emplace();
    for (const ArrivedCar& car : m_arrivals) {
        if (const Vehicle* vehicle = car.m_vehicle.Get()) {
            snapshot.Arrivals->push_back(
                {platform::EnumToString(vehicle->m_entityType), car.m_timeOfDeparture});
        }
    }
    return snapshot;
}

void SpawnerCitizenVehicles::Restore(const Snapshot* data) {
    // A record without rarities cannot set up the citizen selector, so it is treated like no
    // record at all.
    if (data == nullptr || !data->AvailableRarities) {
        ResetForNewGame();
        return;
    }
    ClearAll();
    m_citizenSelector.Init(&m_rarityMixBuckets, CitizenPools(), *data->AvailableRarities,
                           data->RarityMixBucketIndex);
    const Snapshot checked = WithQueueableArrivals(*data);
    const int level = GameContext::Instance != nullptr ? GameContext::Instance->GameLvl() : 0;
    // At level 0, which is also assumed without a game context, the saved cars are put back as
    // they were and the timer stays cleared. From level 1 on the time away is simulated, provided
    // there is a planned arrival or a queued car to start from.
    if (level == 0) {
        RestoreAtGate(checked);
    } else if (checked.TimeOfNextArrival > 0.0 || (checked.Arrivals && !checked.Arrivals->empty())) {
        RestoreWithCatchUp(checked);
    }
}

// Done before the simulation, so that it starts from a queue that can really stand at the gate.
// Entries that are no car take up no place: with room for 3 and a list of one bad entry and 4
// cars, the first 3 cars stay and 1 is counted as extra.
SpawnerCitizenVehicles::Snapshot SpawnerCitizenVehicles::WithQueueableArrivals(const Snapshot& data) const {
    Snapshot checked = data;
    if (!data.Arrivals) {
        return checked;
    }
    checked.Arrivals.emplace();
    size_t extra = 0;
    for (const Snapshot::Arrival& arrival : *data.Arrivals) {
        const EntityType type = Entity::GetEntityType(arrival.EntityType);
        if (!Entity::IsCar(type)) {
            platform::Log::Warning("SpawnerCitizenVehicles: not restoring the saved arrival " +
                                   arrival.EntityType + ": it is no citizen car");
        } else if (static_cast<int>(checked.Arrivals->size()) >= m_maxQueuedCars) {
            ++extra;
        } else {
            // The name as the game writes it, so that the spawn reads it without a second warning.
            checked.Arrivals->push_back({platform::EnumToString(type), arrival.TimeOfDeparture});
        }
    }
    if (extra > 0) {
        platform::Log::Warning(platform::Format(
            "SpawnerCitizenVehicles: the gate queue holds {0} cars: not restoring {1} more saved arrivals",
            m_maxQueuedCars, extra));
    }
    return checked;
}

void SpawnerCitizenVehicles::RestoreAtGate(const Snapshot& data) {
    if (!data.Arrivals) {
        return;
    }
    for (const Snapshot::Arrival& arrival : *data.Arrivals) {
        if (!SpawnRestored(Entity::GetEntityType(arrival.EntityType), arrival.TimeOfDeparture)) {
            return;
        }
    }
}

void SpawnerCitizenVehicles::RestoreWithCatchUp(const Snapshot& data) {
    const int population = Map::Instance != nullptr ? Map::Instance->GetCityPopulation() : 0;
    const SimData sim = RunSimulation(data, CitySession::LifeTimeNow(), population);
    for (const SimData::Arrival& arrival : sim.arrivals) {
        // An arrival that already has a car type keeps it; for one that has only a rarity the car
        // is drawn now.
        const EntityType type = Entity::IsCar(arrival.citizenType)
                                    ? arrival.citizenType
                                    : m_citizenSelector.GetNextCitizenVehicle(arrival.citizenRarity);
        if (!SpawnRestored(type, arrival.timeOfDeparture)) {
            break;
        }
    }
    // Written after the loop, even if that ended early on a full queue, so that the countdown goes
    // on from where the simulation stopped.
    m_enRouteTimeSpan = sim.enRouteTimeSpan;
    m_timeOfNextArrival = sim.timeOfNextArrival;
}

// The result says whether another car may follow, not whether this one was spawned: after a failed
// spawn it is true, so that one bad entry does not cost the cars behind it their places.
bool SpawnerCitizenVehicles::SpawnRestored(EntityType type, double timeOfDeparture) {
    if (IsQueueFull()) {
        return false;
    }
    const int queueIndex = Spawn(type, true);
    if (queueIndex < 0) {
        return true;
    }
    // Spawn has given the car a fresh waiting time; the restored one replaces it, so loading does
    // not lengthen the wait. If it has already passed, StepDepartures sends the car off once it is
    // placed.
    m_arrivals[static_cast<size_t>(queueIndex)].m_timeOfDeparture = timeOfDeparture;
    const float untilDeparture = static_cast<float>(timeOfDeparture - CitySession::LifeTimeNow());
    platform::Log::Info(
        platform::Format("citizen spawned at gate: queueIndex={0} timeUntilDeparture={1}    (frame {2})",
                         queueIndex, TimeString::Timer(untilDeparture, false), platform::Time::FrameCount()));
    return !IsQueueFull();
}

void SpawnerCitizenVehicles::Start() {
    CheckPools();
}

// Only reports: an empty pool is logged at the start and the game goes on.
void SpawnerCitizenVehicles::CheckPools() {
    if (VehicleDatabase::Instance == nullptr) {
        return;
    }
    for (EntityRarity rarity : Entity::Rarities) {
        const CitizenRarityData* pool = VehicleDatabase::Instance->GetCitizenRarityData(rarity);
        if (pool == nullptr || pool->m_citizenVehicles.empty()) {
            platform::Log::Error("SpawnerCitizenVehicles: citizen pool " + platform::EnumToString(rarity) +
                                 " has no car; its citizens arrive in Common cars");
        }
    }
}

// The order lets one frame do all the work: a departure frees a place that a waiting arrival can
// take, and the spawn clears the timer so that StepMode can plan the next one. Nothing moves while
// the game loads or the city is not playable.
void SpawnerCitizenVehicles::Update() {
    if (IsLoading() || !CitySession::IsPlayable()) {
        return;
    }
    DropDestroyed();
    StepDepartures(CitySession::LifeTimeNow());
    StepArrival();
    StepMode();
}

void SpawnerCitizenVehicles::StepDepartures(double now) {
    // A copy, because both branches below take cars out of m_arrivals.
    const std::vector<ArrivedCar> queued = m_arrivals;
    for (const ArrivedCar& car : queued) {
        Vehicle* vehicle = car.m_vehicle.Get();
        // The copy can still hold a car that was despawned while an earlier one was handled.
        if (vehicle == nullptr || vehicle->IsDespawned()) {
            continue;
        }
        const double untilDeparture = car.m_timeOfDeparture - now;
        // A placed car leaves as soon as its time is up. One not yet placed has no position to
        // leave from, so it gets kUnplacedGraceSecs more and is then removed: with a departure at
        // 100 and a grace of 10 that would be at 110.
        if (vehicle->IsPlacedInWorld() && untilDeparture <= 0.0) {
            vehicle->SendMessage(VehicleMessage::LeaveCity);
            // A car whose behaviour did not take the message must not hold its place.
            RemoveVehicleFromArrivals(*vehicle);
            MarkSave();
        } else if (!vehicle->IsPlacedInWorld() && untilDeparture <= -kUnplacedGraceSecs) {
            platform::Log::Warning(platform::Format(
                "vehicle [{0}] never reached its place in the gate queue; despawned", vehicle->m_spawnId));
            RemoveVehicleFromArrivals(*vehicle);
            vehicle->Despawn();
            MarkSave();
        }
    }
}

void SpawnerCitizenVehicles::StepArrival() {
    // With the queue full the due time is left standing, so the car comes as soon as a place is
    // free. Once a spawn has been tried the timer is cleared, even if it failed.
    if (NumQueuedCars() < m_maxQueuedCars && m_timeOfNextArrival > 0.0 && SecsUntilArrival() <= 0.0f) {
        SpawnNextVehicle();
        ClearTimer();
    }
}

void SpawnerCitizenVehicles::StepMode() {
    switch (m_spawnMode) {
    case SpawnMode::Normal: {
        // One arrival is planned at a time, and none while the queue is full, so a full queue does
        // not use up the next car's travel time.
        if (m_timeOfNextArrival > 0.0 || IsQueueFull()) {
            return;
        }
        const float span = GetNextEnRouteTime(CityAndQueuePopulation());
        // No row fits this population, so nothing is planned and the table is asked again next
        // frame.
        if (span < 0.0f) {
            return;
        }
        m_enRouteTimeSpan = span;
        m_timeOfNextArrival = CitySession::LifeTimeNow() + span;
        MarkSave();
        // Returns instead of breaking, because the ClearTimer after the switch would wipe the
        // arrival just planned. Only this mode keeps a timer.
        return;
    }
    case SpawnMode::Tutorial1stCar:
        // Queued cars count too, so there is one car at a time; if it leaves without moving in,
        // the total is 0 again and another one comes.
        if (CityAndQueuePopulation() == 0 && SpawnNextVehicle(EntityRarity::Rarity0) >= 0) {
            Map* map = Map::Instance;
            Vehicle* car = FrontOfQueue();
            // The camera follows the car only if it is the sole car queuing and none is leaving
            // the city.
            if (map != nullptr && car != nullptr && CameraController::Instance != nullptr &&
                map->GetVehicleCount(Vehicle::DriveType::QueueCommute) == 1 &&
                map->GetVehicleCount(Vehicle::DriveType::LeaveCity) == 0) {
                CameraController::Instance->SetTrackingTarget(car->GetTransform(), true);
            }
        }
        break;
    case SpawnMode::TutorialMoreCars:
        if (CityAndQueuePopulation() <= 2) {
            // Tops city and queue up to 3 together: with 1 citizen in the city and an empty queue,
            // two cars are spawned in the same frame.
            while (!IsQueueFull() && CityAndQueuePopulation() < 3) {
                // A failed spawn does not raise the population, so without this break the loop
                // would never end.
                if (SpawnNextVehicle(EntityRarity::Rarity0) < 0) {
                    break;
                }
            }
        }
        break;
    case SpawnMode::Off:
        break;
    }
    ClearTimer();
}
