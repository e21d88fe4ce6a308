/*
 * Replays on the city clock the citizen arrivals and departures that fell into the time away. The
 * saved queue and timer become a SimData, whose NextAction picks the earliest event; each step
 * applies it and may draw a new arrival time. The caller gets the queue and timer as they stand
 * after the last replayed event, with replayed arrivals carrying a rarity but no car type.
 */
#include "core/ClockType.h"
#include "core/Entity.h"
#include "core/TimeString.h"
#include "platform/scene/Log.h"
#include "platform/text/EnumNames.h"
#include "platform/text/Format.h"
#include "vehicles/SpawnerCitizenVehicles.h"

void SpawnerCitizenVehicles::SimData::AddToQueue(EntityRarity rarity, EntityType type, double time) {
    arrivals.push_back({rarity, type, time});
    timeOfNextArrival = 0.0;
    enRouteTimeSpan = 0.0f;
}

void SpawnerCitizenVehicles::SimData::RemoveFromQueue(int queueIndex) {
    arrivals.erase(arrivals.begin() + queueIndex);
}

SpawnerCitizenVehicles::SimData::SimAction SpawnerCitizenVehicles::SimData::NextAction() const {
    SimAction next{-1, timeOfNextArrival};
    for (size_t i = 0; i < arrivals.size(); ++i) {
        const double departure = arrivals[i].timeOfDeparture;
        // A time of 0 or less means no arrival is scheduled, so the first departure replaces it.
        // With no arrival and departures at 50, 40 and 40 the result is index 1 at 40.
        if (next.time <= 0.0 || departure < next.time) {
            next = {static_cast<int>(i), departure};
        }
    }
    return next;
}

SpawnerCitizenVehicles::SimData SpawnerCitizenVehicles::RunSimulation(const Snapshot& snapshotData,
                                                                      double now, int cityPopulation) {
    SimData sim;
    if (snapshotData.Arrivals) {
        for (const Snapshot::Arrival& arrival : *snapshotData.Arrivals) {
            const EntityType type = Entity::GetEntityType(arrival.EntityType);
            // A damaged entry holds no queue place.
            if (Entity::IsCar(type)) {
                sim.AddToQueue(Entity::GetCarRarityType(type), type, arrival.TimeOfDeparture);
            }
        }
    }
    // Set after the queue is filled, because AddToQueue zeroes both values.
    sim.timeOfNextArrival = snapshotData.TimeOfNextArrival;
    sim.enRouteTimeSpan = snapshotData.EnRouteTimeSpan;
    platform::Log::Info("running citizen arrival simulation...");
    for (int event = 0; event < kMaxSimulationEvents; ++event) {
        // A full queue takes no arrival, as in live play: the pending one waits for a departure.
        const double pendingArrival = sim.timeOfNextArrival;
        if (static_cast<int>(sim.arrivals.size()) >= m_maxQueuedCars) {
            sim.timeOfNextArrival = 0.0;
        }
        const SimData::SimAction action = sim.NextAction();
        // Put back at once: only NextAction was to see the arrival hidden.
        sim.timeOfNextArrival = pendingArrival;
        const double t = action.time;
        // Nothing is scheduled or the next event is still to come; one exactly at now is replayed.
        if (t <= 0.0 || t > now) {
            break;
        }
        const std::string clock = TimeString::Clock(TimeString::WholeSeconds(t), ClockType::XDays_HHMMSS);
        if (action.type < 0) {
            // Drawn from the spawner's own selector; the snapshot's AvailableRarities are not read
            // here.
            const EntityRarity rarity = m_citizenSelector.GetNextRarity();
            const float wait = WaitTimeAtGate(rarity);
            sim.AddToQueue(rarity, EntityType::None, t + wait);
            platform::Log::Info(platform::Format(
                "[{0}] {1} citizen arrived (waiting for {2}), now {3} in queue", clock,
                platform::EnumToString(rarity), TimeString::Timer(wait, false), sim.arrivals.size()));
        } else {
            // Read before the removal, which moves the later cars down one index.
            const EntityRarity rarity = sim.arrivals[static_cast<size_t>(action.type)].citizenRarity;
            sim.RemoveFromQueue(action.type);
            platform::Log::Info(
                platform::Format("[{0}] {1} citizen departed (queue index {2}), now {3} in queue", clock,
                                 platform::EnumToString(rarity), action.type, sim.arrivals.size()));
        }
        if (static_cast<int>(sim.arrivals.size()) < m_maxQueuedCars) {
            // The span counts from the event, not from now: 10 in the city and 2 queued look up
            // population 12, and a span of 60 at t = 500 gives 560. At -1 the timer keeps its
            // value.
            const float span = GetNextEnRouteTime(cityPopulation + static_cast<int>(sim.arrivals.size()));
            if (span >= 0.0f) {
                sim.enRouteTimeSpan = span;
                sim.timeOfNextArrival = t + span;
            }
        }
    }
    platform::Log::Info("simulation finished.");
    return sim;
}
