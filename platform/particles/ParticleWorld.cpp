#include "platform/particles/ParticleWorld.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Engine.h"

#include <algorithm>

namespace platform {

ParticleWorld::ParticleWorld(Engine& engine) : m_engine(engine) {
    m_systems.reserve(64);
    m_hookToken = engine.AddFrameHook(FramePhase::TweenStep, [this] { Step(Time::DeltaTime()); });
}

ParticleWorld::~ParticleWorld() {
    m_engine.RemoveFrameHook(m_hookToken);
}

ParticleWorld& ParticleWorld::Get() {
    return Of(Engine::Require());
}

ParticleWorld& ParticleWorld::Of(Engine& engine) {
    if (ParticleWorld* existing = engine.Services().Get<ParticleWorld>()) {
        return *existing;
    }
    return engine.Services().Emplace<ParticleWorld>(engine);
}

void ParticleWorld::Register(ParticleSystem* system) {
    m_systems.push_back(system);
}

void ParticleWorld::Unregister(ParticleSystem* system) {
    std::erase(m_systems, system);
}

std::uint32_t ParticleWorld::NextSeed() {
    // splitmix32 of the creation index: neighbouring systems get unrelated sequences
    std::uint32_t z = ++m_created * 0x9E3779B9u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

void ParticleWorld::Step(float deltaTime) {
    // Index loop: a step may not add systems, but the list must stay valid if one is destroyed meanwhile.
    for (size_t i = 0; i < m_systems.size(); ++i) {
        ParticleSystem* system = m_systems[i];
        if (system->IsAlive() || system->IsPlaying()) {
            if (system->GetGameObject() != nullptr && system->IsActiveAndEnabled() &&
                !system->IsDestroying()) {
                system->Step(deltaTime);
            }
        }
    }
}

} // namespace platform
