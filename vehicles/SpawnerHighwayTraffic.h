#pragma once

#include "core/EntityType.h"
#include "platform/scene/Component.h"

#include <vector>

// Passing traffic on the highway beside the city: a random vehicle of the pool every few seconds, also
// while a city loads and during the intro, but not on the title screen. Not saved.
class SpawnerHighwayTraffic : public platform::Component {
public:
    std::vector<EntityType> m_vehiclePool;
    float m_spawnPeriodMin = 1.5f;
    float m_spawnPeriodMax = 5.0f;

    float Timer() const { return m_timer; }

protected:
    void Update() override;

private:
    float m_timer = 0.0f;
};
