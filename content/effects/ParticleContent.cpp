/*
 * Builds the object that carries the ParticlesManager, together with the particle systems it uses.
 * A Look describes one effect; Mood, Explosion, Fire and Burst each fill in a Look for a family of
 * effects from the few values that vary, and AddSystem turns it into a configured system. Moods,
 * explosions, fireworks and fires go through PoolRoot, which hands the manager a root with one
 * system under it. The tile bursts are handed over as systems, without a pool.
 */
#include "content/effects/ParticleContent.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "render/ParticlesManager.h"

using platform::Color;
using platform::ParticleSystem;
using platform::Transform;
using platform::Vector3;

namespace {

// The settings that differ between the effects; everything else is the same for all of them.
struct Look {
    // The functions below fill this struct by position, so adding or moving a field shifts the
    // values after it in all four of them.
    const char* Name;
    // The two ends of the start colour; the change during a particle's life comes from EndTint.
    Color From;
    Color To;
    platform::FloatRange Lifetime;
    platform::FloatRange Speed;
    platform::FloatRange Size;
    float Duration;
    bool Looping;
    float Rate;
    // Bursts at 0, and at each further time given.
    int Burst;
    // In seconds from the start of the effect. Each one repeats the full Burst count, and they are
    // ignored when Burst is 0.
    std::vector<float> LaterBursts;
    // A negative value makes the particles rise, as the mood bubbles and flames do.
    float Gravity;
    platform::ParticleShapeType Shape;
    float Radius;
    // Where the emitter sits above the object's position.
    float Height;
    Color EndTint;
    float EndSize;
};

// Copies a Look into a new system under the parent and adds the settings that all effects share.
ParticleSystem* AddSystem(Transform* parent, const Look& look) {
    platform::GameObject* object = platform::GameObject::Create(look.Name, parent);
    auto* system = object->AddComponent<ParticleSystem>();
    system->Main.Duration = look.Duration;
    system->Main.Looping = look.Looping;
    system->Main.StartLifetime = look.Lifetime;
    system->Main.StartSpeed = look.Speed;
    system->Main.StartSize = look.Size;
    system->Main.StartColor = {look.From, look.To};
    system->Main.GravityModifier = look.Gravity;
    // In world space, particles already emitted stay where they are when the emitter moves, so
    // bubbles trail behind a moving car.
    system->Main.SimulationSpace = platform::ParticleSimulationSpace::World;
    // Well above what the effects here emit: fireworks make 120 in a whole run, and the large fire
    // has about 52 alive at most, 40 a second for up to 1.3 seconds.
    system->Main.MaxParticles = 400;
    system->Emission.RateOverTime = look.Rate;
    // Drops whatever bursts a new system may hold, so a Look with a Burst of 0 ends up with none.
    system->Emission.Bursts.clear();
    if (look.Burst > 0) {
        system->Emission.Bursts.push_back({0.0f, look.Burst});
        // For the fireworks, a Burst of 40 with later times 0.7 and 1.4 gives three bursts of 40,
        // at 0, 0.7 and 1.4.
        for (const float time : look.LaterBursts) {
            system->Emission.Bursts.push_back({time, look.Burst});
        }
    }
    system->Shape.Type = look.Shape;
    system->Shape.Radius = look.Radius;
    system->Shape.Angle = 20.0f;
    system->Shape.Position = Vector3(0.0f, look.Height, 0.0f);
    system->OverLifetime.Enabled = true;
    system->OverLifetime.EndTint = look.EndTint;
    system->OverLifetime.EndSize = look.EndSize;
    return system;
}

// The root takes the effect's name with "Pool" added, so "HappyPool" holds "Happy". The root is
// returned, not the system beneath it.
Transform* PoolRoot(Transform* parent, const Look& look) {
    Transform* root = platform::GameObject::Create(std::string(look.Name) + "Pool", parent)->GetTransform();
    AddSystem(root, look);
    return root;
}

constexpr auto kCone = platform::ParticleShapeType::Cone;
constexpr auto kSphere = platform::ParticleShapeType::Sphere;
constexpr auto kMesh = platform::ParticleShapeType::Mesh;
// Both end tints have zero alpha, so particles fade out. This one is white and keeps their hue;
// kSmoke also darkens them.
const Color kFade{1.0f, 1.0f, 1.0f, 0.0f};
const Color kSmoke{0.25f, 0.22f, 0.2f, 0.0f};

// Mood bubbles rise from the car's roof; the single kinds show one, the others a short stream.
Look Mood(const char* name, Color from, Color to, bool single) {
    // One bubble comes at the start in either case. A single kind has rate 0 and stops there; the
    // others add 4 a second for 1.2 seconds, four or so more.
    return {name, from, to,     {0.9f, 1.3f}, {0.6f, 1.0f}, {0.18f, 0.26f}, 1.2f,  false, single ? 0.f : 4.f,
            1,    {},   -0.05f, kCone,        0.1f,         0.6f,           kFade, 1.4f};
}

// Size and speed are upper limits, and the lower ones are half of them: a speed of 3 gives 1.5 to
// 3. All particles come at once, as the rate is 0.
Look Explosion(const char* name, Color from, Color to, int count, float size, float speed) {
    return {name,
            from,
            to,
            {0.4f, 0.9f},
            {speed * 0.5f, speed},
            {size * 0.5f, size},
            0.9f,
            false,
            0.0f,
            count,
            {},
            0.2f,
            kSphere,
            0.3f,
            0.3f,
            kSmoke,
            1.8f};
}

// Loops until it is stopped and lives on its rate alone. Lifetimes average 1 second, so about as
// many flames are alive as the rate says: 40 for the large fire, 15 for the small.
Look Fire(const char* name, float rate, float size, float radius) {
    return {name,
            {1.0f, 0.85f, 0.2f, 1.0f},
            {1.0f, 0.35f, 0.05f, 1.0f},
            {0.7f, 1.3f},
            {0.8f, 1.6f},
            {size * 0.6f, size},
            1.0f,
            true,
            rate,
            0,
            {},
            -0.1f,
            kCone,
            radius,
            0.2f,
            kSmoke,
            0.4f};
}

// Rate and burst count are both 0 and no mesh is set, so the system emits nothing on these
// settings alone; its user has to supply the mesh and the particles. The duration is also the
// longest lifetime, so it must not fall below 0.4, the shortest.
Look Burst(const char* name, Color from, Color to, float duration) {
    return {name,         from,
            to,           {0.4f, duration},
            {0.5f, 1.5f}, {0.08f, 0.18f},
            duration,     false,
            0.0f,         0,
            {},           0.3f,
            kMesh,        0.5f,
            0.05f,        kFade,
            0.6f};
}

} // namespace

ParticlesManager* ParticleContent::CreateManager(Transform* parent) {
    platform::GameObject* object = platform::GameObject::Create("ParticlesManager", parent);
    // Switched off before the manager is added, so that the manager does not start while its roots
    // are still unset.
    object->SetActive(false);
    Transform* root = object->GetTransform();
    auto* manager = object->AddComponent<ParticlesManager>();
    const Color gold{1.0f, 0.85f, 0.2f, 1.0f};
    const Color green{0.35f, 0.9f, 0.35f, 1.0f};
    const Color grey{0.45f, 0.45f, 0.5f, 1.0f};
    const Color red{0.9f, 0.2f, 0.15f, 1.0f};
    const Color pink{1.0f, 0.45f, 0.7f, 1.0f};
    const Color blue{0.55f, 0.7f, 1.0f, 1.0f};
    manager->m_happyRoot = PoolRoot(root, Mood("Happy", green, gold, false));
    manager->m_unHappyRoot = PoolRoot(root, Mood("UnHappy", red, grey, false));
    manager->m_likesRoot = PoolRoot(root, Mood("Likes", pink, Color{1.0f, 0.2f, 0.4f, 1.0f}, false));
    manager->m_singleHappyRoot = PoolRoot(root, Mood("SingleHappy", green, gold, true));
    manager->m_singleUnHappyRoot = PoolRoot(root, Mood("SingleUnHappy", red, grey, true));
    manager->m_singleLikesRoot = PoolRoot(root, Mood("SingleLikes", pink, pink, true));
    manager->m_sleepyRoot = PoolRoot(root, Mood("Sleepy", blue, Color{0.8f, 0.85f, 1.0f, 1.0f}, false));
    manager->m_singleSleepyRoot = PoolRoot(root, Mood("SingleSleepy", blue, blue, true));
    manager->m_smallExplosionRoot =
        PoolRoot(root, Explosion("SmallExplosion", gold, Color{1.0f, 0.5f, 0.1f, 1.0f}, 25, 0.35f, 3.0f));
    manager->m_largeExplosionRoot =
        PoolRoot(root, Explosion("LargeExplosion", Color{1.0f, 0.95f, 0.6f, 1.0f}, red, 70, 0.8f, 5.0f));
    manager->m_largeExplosion2Root =
        PoolRoot(root, Explosion("LargeExplosion2", Color{1.0f, 0.6f, 0.1f, 1.0f},
                                 Color{0.5f, 0.1f, 0.1f, 1.0f}, 60, 0.9f, 4.0f));
    Look fireworks =
        Explosion("Fireworks", Color{1.0f, 0.3f, 0.9f, 1.0f}, Color{0.3f, 0.9f, 1.0f, 1.0f}, 40, 0.22f, 4.5f);
    // Has to outlast the last burst at 1.4, whose sparks live until 2.0. The 0.9 that Explosion
    // sets would end before that burst.
    fireworks.Duration = 2.2f;
    // Short sparks leave a dark gap before each new burst: the bang is heard there.
    fireworks.Lifetime = {0.4f, 0.6f};
    // Sparks live 0.6 at most, so each burst is gone 0.1 seconds before the next: the first by
    // 0.6, the second by 1.3.
    fireworks.LaterBursts = {0.7f, 1.4f};
    fireworks.Height = 5.0f;
    fireworks.Gravity = 0.35f;
    fireworks.EndTint = kFade;
    manager->m_fireworksRoot = PoolRoot(root, fireworks);
    manager->m_fireLargeRoot = PoolRoot(root, Fire("FireLarge", 40.0f, 0.7f, 0.8f));
    manager->m_fireSmallRoot = PoolRoot(root, Fire("FireSmall", 15.0f, 0.4f, 0.35f));
    // The tile bursts' emitter meshes are in world coordinates: their systems stay at the origin.
    manager->m_cleanUpParticles = AddSystem(
        root, Burst("CleanUp", Color{0.6f, 0.5f, 0.4f, 1.0f}, Color{0.4f, 0.35f, 0.3f, 1.0f}, 0.8f));
    manager->m_roadFinishedParticles =
        AddSystem(root, Burst("RoadFinished", gold, Color{1.0f, 1.0f, 0.7f, 1.0f}, 1.0f));
    manager->m_buildingPlacementParticles =
        AddSystem(root, Burst("BuildingPlacement", Color{0.85f, 0.82f, 0.75f, 1.0f}, grey, 1.2f));
    // Must stay after the last field is set: from here on the manager can run and expects its
    // roots and systems.
    object->SetActive(true);
    return manager;
}
