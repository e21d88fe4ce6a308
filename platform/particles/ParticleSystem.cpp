/*
 * Simulates particles on the CPU, one Step at a time. Step follows the target, ages the live
 * particles and then emits new ones for the time that passed. AdvanceCycle cuts the step at cycle
 * ends, EmitOver works out how old each new particle is when the step ends, and SpawnParticle
 * draws its values and moves it on by that age. Shape, speed, lifetime, size and colour all draw
 * from m_random, so changing the order of draws changes what a given seed produces.
 */
#include "platform/particles/ParticleSystem.h"

#include "platform/particles/ParticleWorld.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr Vector3 kGravity{0.0f, -9.81f, 0.0f};
// Cycles processed in one step at most, so a tiny duration with a huge step cannot stall the frame.
constexpr int kMaxCyclesPerStep = 64;
// A cycle that ends within this much of the step's end ends in this step.
constexpr double kCycleSlack = 1e-6;

float Draw(RandomSource& random, const FloatRange& range) {
    return random.Range(range.Min, range.Max);
}

const std::shared_ptr<Mesh>& MeshOf(const Ref<GameObject>& object) {
    // Lets the function return a reference even when there is no object or filter.
    static const std::shared_ptr<Mesh> kNone;
    GameObject* target = object.Get();
    const MeshFilter* filter = target != nullptr ? target->GetComponent<MeshFilter>() : nullptr;
    return filter != nullptr ? filter->SharedMesh() : kNone;
}

} // namespace

ParticleSystem::ParticleSystem() : m_world(&ParticleWorld::Get()) {
    m_world->Register(this);
    m_random.InitState(m_world->NextSeed());
}

// The sampler, follow target and cycle state are not copied either; the copy builds its own area
// table when it first samples a mesh.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Copyable<ParticleSystem>(other), Main(other.Main), Emission(other.Emission), Shape(other.Shape),
      OverLifetime(other.OverLifetime), Render(other.Render), m_world(&ParticleWorld::Get()) {
    m_world->Register(this);
    m_random.InitState(m_world->NextSeed());
}

// Pairs with Register in both constructors, so the world is not left with a pointer to a destroyed
// system.
ParticleSystem::~ParticleSystem() {
    m_world->Unregister(this);
}

void ParticleSystem::Play() {
    if (m_emitting) {
        return;
    }
    // Reserving up front avoids reallocation while emitting; a negative maximum counts as zero.
    if (m_particles.capacity() < static_cast<size_t>(std::max(0, Main.MaxParticles))) {
        m_particles.reserve(static_cast<size_t>(Main.MaxParticles));
    }
    m_playing = true;
    m_emitting = true;
    m_time = 0.0f;
    // A fraction left from an earlier run would bring the first particle forward.
    m_emitCarry = 0.0f;
}

void ParticleSystem::PlayAt(Vector3 position) {
    // Otherwise the next Step would pull the object back to the old target.
    m_follow.Reset();
    GetTransform()->SetPosition(position);
    Play();
}

// A null target just plays in place. While already emitting, the target and position still change
// but the cycle runs on.
void ParticleSystem::PlayFollowing(Transform* target) {
    m_follow = target;
    if (target != nullptr) {
        GetTransform()->SetPosition(target->Position());
    }
    Play();
}

Transform* ParticleSystem::FollowTarget() const {
    return m_follow.Get();
}

void ParticleSystem::Stop() {
    m_emitting = false;
    m_playing = false;
    m_follow.Reset();
}

void ParticleSystem::Clear() {
    m_particles.clear();
}

// MaxParticles still applies, so fewer than `count` may appear.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        SpawnParticle(0.0f);
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    if (Main.SimulationSpace == ParticleSimulationSpace::World) {
        return particle.Position;
    }
    return GetTransform()->TransformPoint(particle.Position);
}

void ParticleSystem::OnEnable() {
    if (Main.PlayOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    // Stop alone would leave the live particles in the list.
    Stop();
    Clear();
}

void ParticleSystem::Step(float deltaTime) {
    if (deltaTime <= 0.0f) {
        return;
    }
    // The object moves before emission, so particles in World space start at the target's present
    // position.
    if (m_follow) {
        GetTransform()->SetPosition(m_follow->Position());
    }
    // Must run before emission: new particles already carry their age at the end of the step and
    // would otherwise be aged twice.
    AgeParticles(deltaTime);
    if (m_emitting) {
        AdvanceCycle(deltaTime);
    }
    if (m_playing && !m_emitting && m_particles.empty()) {
        m_playing = false;
    }
}

// The cycle time is kept in double: float frame times summed in float fall short of whole seconds.
void ParticleSystem::AdvanceCycle(float deltaTime) {
    // The lower bound keeps a zero or negative duration from giving a cycle without length.
    const double duration = std::max(static_cast<double>(Main.Duration), 0.001);
    double from = m_time;
    double to = m_time + deltaTime;
    // With duration 5, time 4.9 and a step of 0.3, the first pass emits over 4.9 to 5 with 0.2 s
    // left over, and the second over 0 to 0.2.
    for (int cycle = 0; cycle < kMaxCyclesPerStep; ++cycle) {
        bool cycleEnds = to + kCycleSlack >= duration;
        double end = cycleEnds ? duration : to;
        EmitOver(from, end, cycleEnds ? std::max(0.0, to - duration) : 0.0);
        if (!cycleEnds) {
            m_time = to;
            return;
        }
        if (!Main.Looping) {
            m_time = duration;
            m_emitting = false;
            return;
        }
        to = std::max(0.0, to - duration);
        from = 0.0;
        m_time = to;
    }
}

// Bursts whose time lies in [from, to), then the steady rate over the interval. Each new particle is aged by
// the time from its emission to the end of the step (`after` is the step time beyond `to`).
void ParticleSystem::EmitOver(double from, double to, double after) {
    if (!Emission.Enabled) {
        return;
    }
    for (const ParticleBurst& burst : Emission.Bursts) {
        // The half-open interval makes a burst on the border of two steps fire in just one of
        // them. A burst at or beyond the cycle's length does not fire.
        if (burst.Time >= from && burst.Time < to) {
            for (int i = 0; i < burst.Count; ++i) {
                SpawnParticle(static_cast<float>(to - burst.Time + after));
            }
        }
    }
    double rate = std::max(0.0f, Emission.RateOverTime);
    // Also protects the division by rate below.
    if (rate <= 0.0) {
        return;
    }
    double carry = m_emitCarry;
    // The carry is the fraction of a particle still owed. At rate 10 with carry 0.4, the interval
    // 0 to 0.25 gives 2.9: two particles, emitted at 0.06 and 0.16, and a new carry of 0.9.
    double total = carry + rate * (to - from);
    int count = static_cast<int>(std::floor(total));
    for (int k = 1; k <= count; ++k) {
        double emittedAt = from + (k - carry) / rate;
        SpawnParticle(static_cast<float>(std::max(0.0, to - emittedAt) + after));
    }
    m_emitCarry = total - count;
}

void ParticleSystem::SpawnParticle(float age) {
    // A full system drops the new particle before any random number is drawn.
    if (static_cast<int>(m_particles.size()) >= Main.MaxParticles) {
        return;
    }
    Vector3 position;
    Vector3 direction;
    ShapePoint(position, direction);
    float speed = Draw(m_random, Main.StartSpeed);
    // ShapePoint works in local space; World particles are converted once, at birth, and no longer
    // depend on the transform.
    if (Main.SimulationSpace == ParticleSimulationSpace::World) {
        const Transform& transform = *GetTransform();
        position = transform.TransformPoint(position);
        direction = transform.TransformDirection(direction);
    }
    Particle particle;
    particle.Position = position;
    particle.Velocity = direction * speed;
    // The minimum keeps UpdateLooks from dividing by zero.
    particle.Lifetime = std::max(Draw(m_random, Main.StartLifetime), 1e-4f);
    particle.StartSize = Draw(m_random, Main.StartSize);
    particle.StartColor = Color::Lerp(Main.StartColor.Min, Main.StartColor.Max, m_random.Value());
    if (age > 0.0f && age < particle.Lifetime) {
        particle.Age = age;
        // Velocity before position, the same order as in AgeParticles.
        particle.Velocity += LocalGravity() * age;
        particle.Position += particle.Velocity * age;
    }
    UpdateLooks(particle);
    m_particles.push_back(particle);
}

// Returns false when there is no usable mesh; the outputs are then the shape's position and up, so
// they can be used either way.
bool ParticleSystem::ShapePoint(Vector3& position, Vector3& direction) {
    switch (Shape.Type) {
    case ParticleShapeType::Point:
        position = Vector3::Zero();
        direction = m_random.OnUnitSphere();
        break;
    case ParticleShapeType::Sphere:
    case ParticleShapeType::Hemisphere: {
        direction = m_random.OnUnitSphere();
        if (Shape.Type == ParticleShapeType::Hemisphere) {
            direction.y = std::fabs(direction.y);
        }
        // The cube root fills the volume evenly: draws below 0.125 land within half the radius,
        // which holds an eighth of the volume.
        position = direction * (Shape.Radius * std::cbrt(m_random.Value()));
        break;
    }
    case ParticleShapeType::Cone: {
        Vector2 disc = m_random.InsideUnitCircle();
        position = Vector3{disc.x, 0.0f, disc.y} * Shape.Radius;
        // Picks a point on a disc one unit up whose radius is the tangent of the angle, 1 at 45
        // degrees. The clamp stays below 90, where the tangent has no bound.
        Vector2 spread =
            m_random.InsideUnitCircle() * std::tan(Mathf::Clamp(Shape.Angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        direction = Vector3{spread.x, 1.0f, spread.y}.Normalized();
        break;
    }
    case ParticleShapeType::Mesh:
    case ParticleShapeType::ObjectMesh: {
        const std::shared_ptr<Mesh>& mesh =
            Shape.Type == ParticleShapeType::Mesh ? Shape.Mesh : MeshOf(Shape.MeshObject);
        if (!mesh || !m_sampler.Prepare(*mesh, Shape.Scale)) {
            position = Shape.Position;
            direction = Vector3::Up();
            return false;
        }
        // The sampler has already applied Shape.Scale, so this case returns before the scaling at
        // the end.
        MeshSurfaceSampler::Sample sample = m_sampler.Next(m_random);
        position = Shape.Position + sample.Position;
        direction = sample.Normal;
        return true;
    }
    }
    position = Shape.Position + Vector3::Scale(position, Shape.Scale);
    return true;
}

Vector3 ParticleSystem::LocalGravity() const {
    Vector3 gravity = kGravity * Main.GravityModifier;
    if (Main.SimulationSpace == ParticleSimulationSpace::World) {
        return gravity;
    }
    // Turned into local space so that particles fall along the world's down however the object is
    // rotated.
    return GetTransform()->InverseTransformDirection(gravity);
}

void ParticleSystem::AgeParticles(float deltaTime) {
    Vector3 gravity = Main.GravityModifier != 0.0f ? LocalGravity() : Vector3::Zero();
    // Survivors move forward over the dead ones and keep their order; `kept` never passes `i`, so
    // no unread particle is overwritten.
    size_t kept = 0;
    for (size_t i = 0; i < m_particles.size(); ++i) {
        Particle particle = m_particles[i];
        particle.Age += deltaTime;
        if (particle.Age >= particle.Lifetime) {
            continue;
        }
        particle.Velocity += gravity * deltaTime;
        particle.Position += particle.Velocity * deltaTime;
        UpdateLooks(particle);
        m_particles[kept++] = particle;
    }
    m_particles.resize(kept);
}

void ParticleSystem::UpdateLooks(Particle& particle) const {
    if (!OverLifetime.Enabled) {
        particle.CurrentColor = particle.StartColor;
        particle.Size = particle.StartSize;
        return;
    }
    float t = Mathf::Clamp01(particle.Age / particle.Lifetime);
    particle.CurrentColor = particle.StartColor * Color::Lerp(Color::White(), OverLifetime.EndTint, t);
    // EndSize is a factor on the start size: start size 2 and EndSize 0.5 give 2 * 0.75 = 1.5 at
    // half the lifetime.
    particle.Size = particle.StartSize * Mathf::Lerp(1.0f, OverLifetime.EndSize, t);
}

} // namespace platform
