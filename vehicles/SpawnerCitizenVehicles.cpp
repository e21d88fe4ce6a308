#include "vehicles/SpawnerCitizenVehicles.h"

#include "core/Entity.h"
#include "core/Session.h"
#include "core/TimeString.h"
#include "map/Map.h"
#include "platform/math/Random.h"
#include "platform/text/Format.h"
#include "vehicles/CitySession.h"

#include <span>

namespace {

std::span<const EntityType> CarsOfRarity(EntityRarity rarity) {
    switch (rarity) {
    case EntityRarity::Rarity1:
        return Entity::CarTypesR1;
    case EntityRarity::Rarity2:
        return Entity::CarTypesR2;
    case EntityRarity::Rarity3:
        return Entity::CarTypesR3;
    default:
        return Entity::CarTypesR0;
    }
}

} // namespace

std::string SpawnerCitizenVehicles::GetDebugText() const {
    const int population = Map::Instance != nullptr ? Map::Instance->GetCityPopulation() : 0;
    const std::string nextArrival =
        m_timeOfNextArrival > 0.0
            ? TimeString::Timer(static_cast<float>(m_timeOfNextArrival - CitySession::LifeTimeNow()), false)
            : std::string("<not scheduled>");
    return platform::Format("Population: {0} in city + {1} in queue\nNext citizen arrival: {2}\n"
                            "SpawnerCitizenVehicles: {3}",
                            population, NumQueuedCars(), nextArrival, platform::EnumToString(m_spawnMode));
}

void SpawnerCitizenVehicles::ReduceArrivalTime(int attractionResource) {
    m_timeOfNextArrival -= attractionResource;
}

int SpawnerCitizenVehicles::SpawnNextVehicle(EntityRarity rarity) {
    const std::span<const EntityType> cars = CarsOfRarity(rarity);
    if (cars.empty()) {
        return NumQueuedCars();
    }
    const EntityType type =
        cars[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(cars.size())))];
    m_arrivals.push_back({type, CitySession::LifeTimeNow()});
    Session::Current().Save();
    return NumQueuedCars();
}

void SpawnerCitizenVehicles::ClearAll() {
    m_arrivals.clear();
    m_timeOfNextArrival = 0.0;
    m_enRouteTimeSpan = 0.0f;
}

void SpawnerCitizenVehicles::ResetForNewGame() {
    ClearAll();
    m_availableRarities.clear();
    m_rarityMixBucketIndex = 0;
    Session::Current().Save();
}

SpawnerCitizenVehicles::Snapshot SpawnerCitizenVehicles::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.AvailableRarities = m_availableRarities;
    snapshot.RarityMixBucketIndex = m_rarityMixBucketIndex;
    snapshot.EnRouteTimeSpan = m_enRouteTimeSpan;
    snapshot.TimeOfNextArrival = m_timeOfNextArrival;
    snapshot.Arrivals.emplace();
    for (const QueuedCar& car : m_arrivals) {
        snapshot.Arrivals->push_back({platform::EnumToString(car.Type), car.TimeOfDeparture});
    }
    return snapshot;
}

void SpawnerCitizenVehicles::Restore(const Snapshot* data) {
    if (data == nullptr || !data->AvailableRarities) {
        ResetForNewGame();
        return;
    }
    ClearAll();
    m_availableRarities = *data->AvailableRarities;
    m_rarityMixBucketIndex = data->RarityMixBucketIndex;
    m_enRouteTimeSpan = data->EnRouteTimeSpan;
    m_timeOfNextArrival = data->TimeOfNextArrival;
    if (!data->Arrivals) {
        return;
    }
    for (const Snapshot::Arrival& arrival : *data->Arrivals) {
        const EntityType type = Entity::GetEntityType(arrival.EntityType);
        if (Entity::IsCar(type) && !IsQueueFull()) {
            m_arrivals.push_back({type, arrival.TimeOfDeparture});
        }
    }
}
