#include "render/ParticlesManager.h"

void ParticlesManager::PlayFireworks(platform::Vector3 position) {
    (void)position;
    ++m_playCount;
}

void ParticlesManager::PlayLargeExplosion(platform::Vector3 position) {
    (void)position;
    ++m_playCount;
}

void ParticlesManager::PlayParticles(Type type, std::span<const Vector2i> tiles) {
    (void)type;
    if (tiles.empty()) {
        return;
    }
    ++m_playCount;
    m_lastEmissionDuration = 1.0f;
}

void ParticlesManager::PlayPlacementParticles(Building* building) {
    if (building == nullptr) {
        return;
    }
    ++m_playCount;
    m_lastEmissionDuration = 1.0f;
}

void ParticlesManager::Reset() {}
