#pragma once

#include "platform/math/Random.h"
#include "platform/particles/MeshSurfaceSampler.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleModules.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class ParticleWorld;
class Transform;

// CPU particles, stepped once per frame by the engine (after Update and the routines, before LateUpdate) on
// scaled time, so headless runs produce the same particles as windowed ones; the drawing backend only reads
// Particles(). Randomness comes from the system's own generator, seeded per system in creation order.
//
// A cycle runs from Play for Main.Duration seconds: bursts fire as the cycle time passes them and
// Emission.RateOverTime emits in between. A looping system starts the next cycle; a non-looping one stops
// emitting at the end of the cycle and stops playing once its last particle has died. Stop ends emission at
// once and lets live particles finish; Clear removes the live particles.
class ParticleSystem : public Copyable<ParticleSystem> {
public:
    ParticleSystem();
    // Copies the settings; the copy starts stopped, without particles and with its own random seed.
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    ParticleMainModule Main;
    ParticleEmissionModule Emission;
    ParticleShapeModule Shape;
    ParticleLifetimeModule OverLifetime;
    ParticleRenderModule Render;

    // Starts a cycle where the object is. Does nothing while the system is emitting.
    void Play();
    // Moves the object to `position`, then plays.
    void PlayAt(Vector3 position);
    // Keeps the object on the target's position at every step until the target is gone or the system stops.
    void PlayFollowing(Transform* target);
    void Stop();
    void Clear();
    // Emits `count` particles now, whether playing or not.
    void Emit(int count);

    bool IsPlaying() const { return m_playing; }
    bool IsEmitting() const { return m_emitting; }
    // Emitting or with live particles.
    bool IsAlive() const { return m_emitting || !m_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    // Seconds into the current cycle.
    float Time() const { return static_cast<float>(m_time); }
    Transform* FollowTarget() const;

    std::span<const Particle> Particles() const { return m_particles; }
    Vector3 WorldPosition(const Particle& particle) const;

    void SetRandomSeed(std::uint32_t seed) { m_random.InitState(seed); }

    // Advances the system by deltaTime seconds; the engine calls it every frame for active systems.
    void Step(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AdvanceCycle(float deltaTime);
    void EmitOver(double from, double to, double after);
    void SpawnParticle(float age);
    bool ShapePoint(Vector3& position, Vector3& direction);
    void AgeParticles(float deltaTime);
    void UpdateLooks(Particle& particle) const;
    Vector3 LocalGravity() const;

    ParticleWorld* m_world = nullptr;
    RandomSource m_random;
    MeshSurfaceSampler m_sampler;
    std::vector<Particle> m_particles;
    Ref<Transform> m_follow;
    double m_time = 0.0;
    double m_emitCarry = 0.0;
    bool m_playing = false;
    bool m_emitting = false;
};

} // namespace platform
