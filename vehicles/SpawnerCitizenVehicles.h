#pragma once

#include "core/EntityRarity.h"
#include "core/EntityType.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/storage/JsonRecord.h"
#include "vehicles/SpawnerCitizenVehiclesRecord.h"

#include <optional>
#include <string>
#include <vector>

// Citizens arriving at the city gate: draws the next car from the citizen selector on the city clock and
// keeps the queue of cars waiting at the gate. A scene singleton.
class SpawnerCitizenVehicles : public platform::SceneSingleton<SpawnerCitizenVehicles, platform::Component> {
public:
    enum class SpawnMode : int32_t {
        Off = 0,
        Normal = 1,
    };

    using Snapshot = SpawnerCitizenVehiclesRecord;

    int m_maxQueuedCars = 3;
    SpawnMode m_spawnMode = SpawnMode::Normal;

    int NumQueuedCars() const { return static_cast<int>(m_arrivals.size()); }
    bool IsQueueFull() const { return NumQueuedCars() >= m_maxQueuedCars; }
    double TimeOfNextArrival() const { return m_timeOfNextArrival; }

    // "Population: {0} in city + {1} in queue\nNext citizen arrival: {2}\nSpawnerCitizenVehicles: {3}".
    std::string GetDebugText() const;
    // The next citizen arrives that many seconds earlier; no check, no clamp.
    void ReduceArrivalTime(int attractionResource);
    // Spawns the next car of the rarity at the gate; the queue length after it. Debug button.
    int SpawnNextVehicle(EntityRarity rarity);
    void ClearAll();
    void ResetForNewGame();
    Snapshot TakeSnapshot() const;
    // Null or a record without rarities behaves as ResetForNewGame.
    void Restore(const Snapshot* data);

private:
    struct QueuedCar {
        EntityType Type = EntityType::None;
        double TimeOfDeparture = 0.0;
    };

    std::vector<QueuedCar> m_arrivals;
    std::vector<EntityRarity> m_availableRarities;
    int m_rarityMixBucketIndex = 0;
    float m_enRouteTimeSpan = 0.0f;
    double m_timeOfNextArrival = 0.0;
};

PLATFORM_ENUM_MEMBERS(SpawnerCitizenVehicles::SpawnMode, Off, Normal);
