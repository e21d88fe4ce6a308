#pragma once

#include "core/Vector2i.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/text/EnumNames.h"

#include <cstdint>
#include <span>

class Building;

// The pooled particle effects of the city: fireworks, explosions and the bursts over tiles and footprints.
// A scene singleton.
class ParticlesManager : public platform::SceneSingleton<ParticlesManager, platform::Component> {
public:
    enum class Type : int32_t {
        RoadPlacement = 0,
        CleanUp = 1,
    };

    float m_burstPerTile = 10.0f;

    void PlayFireworks(platform::Vector3 position);
    void PlayLargeExplosion(platform::Vector3 position);
    // One burst over the tiles: CleanUp uses the clean-up system, any other type the road-finished system.
    void PlayParticles(Type type, std::span<const Vector2i> tiles);
    void PlayPlacementParticles(Building* building);
    // The main duration of the last system played by PlayParticles or the placement burst; 0 when none.
    float GetLastEmissionDuration() const { return m_lastEmissionDuration; }
    // Stops and drops every running and queued effect.
    void Reset();

    int PlayCount() const { return m_playCount; }

private:
    float m_lastEmissionDuration = 0.0f;
    int m_playCount = 0;
};

PLATFORM_ENUM_MEMBERS(ParticlesManager::Type, RoadPlacement, CleanUp);
