#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class Engine;
class ParticleSystem;

// The particle systems of one Engine, in creation order, stepped in the frame's TweenStep phase.
class ParticleWorld {
public:
    explicit ParticleWorld(Engine& engine);
    ~ParticleWorld();
    ParticleWorld(const ParticleWorld&) = delete;
    ParticleWorld& operator=(const ParticleWorld&) = delete;

    static ParticleWorld& Get();
    static ParticleWorld& Of(Engine& engine);

    void Register(ParticleSystem* system);
    void Unregister(ParticleSystem* system);
    const std::vector<ParticleSystem*>& Systems() const { return m_systems; }
    // Seeds differ per system and repeat from run to run.
    std::uint32_t NextSeed();

    // Steps every active, enabled system.
    void Step(float deltaTime);

private:
    Engine& m_engine;
    std::vector<ParticleSystem*> m_systems;
    std::uint32_t m_created = 0;
    int m_hookToken = 0;
};

} // namespace platform
