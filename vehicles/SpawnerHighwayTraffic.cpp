/*
 * Counts down a frame timer and, when it runs out, spawns one random pool vehicle in highway mode
 * and draws the next wait.
 */
#include "vehicles/SpawnerHighwayTraffic.h"

#include "core/Session.h"
#include "map/Map.h"
#include "platform/math/Random.h"
#include "platform/scene/Time.h"
#include "vehicles/Vehicle.h"

void SpawnerHighwayTraffic::Update() {
    if (Session::Current().IsTitleScreen() || m_vehiclePool.empty() || Map::Instance == nullptr) {
        return;
    }
    // The timer starts at 0, so the first frame past the guard spawns at once; the guard also
    // freezes the countdown.
    m_timer -= platform::Time::DeltaTime();
    if (m_timer > 0.0f) {
        return;
    }
    const int index = platform::Random::Range(0, static_cast<int>(m_vehiclePool.size()));
    Vehicle::Spawn(m_vehiclePool[static_cast<size_t>(index)], Vehicle::DriveType::Highway);
    m_timer = platform::Random::Range(m_spawnPeriodMin, m_spawnPeriodMax);
}
