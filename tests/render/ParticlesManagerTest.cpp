/*
 * Checks how ParticlesManager shares a limited number of particle systems among effect requests.
 * Build creates a root object for each pool and activates the manager, which tops the pools up
 * with copies. A request takes a free system and becomes a task, or waits in the queue until a
 * frame after one has finished. Fires loop until stopped by position, whereas the tile bursts use
 * single systems outside the pools. Time passes only through RunFrame, so the tests step the
 * engine to let effects end.
 */
#include "render/ParticlesManager.h"

#include "platform/math/Random.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::GameObject;
using platform::ParticleSystem;
using platform::Transform;
using platform::Vector3;
using Type = ParticlesManager::Type;
using Pool = ParticlesManager::Pool;

// Kept short so that whole effects fit into few frames.
constexpr float kEffectSeconds = 0.5f;

ParticleSystem* AddSystem(Transform* parent, const char* name, bool looping) {
    auto* system = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
    system->Main.Duration = kEffectSeconds;
    system->Main.Looping = looping;
    // Particles live 0.1 seconds, so a system that does not loop has no particles left about 0.6
    // seconds after its start.
    system->Main.StartLifetime = {0.1f};
    system->Emission.RateOverTime = 20.0f;
    return system;
}

Transform* Root(Transform* parent, const char* name, int children, bool looping = false) {
    Transform* root = GameObject::Create(name, parent)->GetTransform();
    for (int i = 0; i < children; ++i) {
        AddSystem(root, name, looping);
    }
    return root;
}

class ParticlesManagerTest : public testing::Test {
protected:
    // Fires get a pool of one so their queue shows; happy a root with exactly its count.
    void Build(int fireCount = 1, int largeExplosion2Systems = 1) {
        GameObject* object = GameObject::Create("Particles");
        // The manager must not set itself up before its roots and counts are filled in, so the
        // object stays inactive until the end of Build.
        object->SetActive(false);
        Transform* t = object->GetTransform();
        m_manager = object->AddComponent<ParticlesManager>();
        m_manager->m_firePoolCount = fireCount;
        m_manager->m_happyRoot = Root(t, "Happy", 1);
        m_manager->m_unHappyRoot = Root(t, "UnHappy", 5);
        m_manager->m_likesRoot = Root(t, "Likes", 1);
        m_manager->m_singleHappyRoot = Root(t, "SingleHappy", 1);
        m_manager->m_singleUnHappyRoot = Root(t, "SingleUnHappy", 1);
        m_manager->m_singleLikesRoot = Root(t, "SingleLikes", 1);
        m_manager->m_sleepyRoot = Root(t, "Sleepy", 1);
        m_manager->m_singleSleepyRoot = Root(t, "SingleSleepy", 1);
        m_manager->m_smallExplosionRoot = Root(t, "SmallExplosion", 1);
        m_manager->m_largeExplosionRoot = Root(t, "LargeExplosion", 1);
        m_manager->m_largeExplosion2Root = Root(t, "LargeExplosion2", largeExplosion2Systems);
        m_manager->m_fireworksRoot = Root(t, "Fireworks", 2);
        m_manager->m_fireLargeRoot = Root(t, "FireLarge", 1, true);
        m_manager->m_fireSmallRoot = Root(t, "FireSmall", 1, true);
        m_manager->m_cleanUpParticles = AddSystem(t, "CleanUp", false);
        m_manager->m_roadFinishedParticles = AddSystem(t, "RoadFinished", false);
        // Differs from the 0.5 seconds of the other systems, so the emission duration tells which
        // system played a burst.
        m_manager->m_roadFinishedParticles->Main.Duration = 1.5f;
        m_manager->m_buildingPlacementParticles = AddSystem(t, "Placement", false);
        object->SetActive(true);
    }

    void RunSeconds(float seconds) {
        // Counts in frames of 1/60 second and adds one for the part cut off by the cast: 2 seconds
        // make 121 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) + 1; ++i) {
            m_engine.RunFrame();
        }
    }

    platform::Engine m_engine;
    ParticlesManager* m_manager = nullptr;
};

TEST_F(ParticlesManagerTest, PoolsAreToppedUpWithCopiesAndAnEmptyRootIsLogged) {
    // Opened before Build because the error is logged while the pools are set up.
    platform::LogCapture log;
    Build(1, 0);
    EXPECT_EQ(m_manager->PoolSize(Pool::Happy), 5);
    EXPECT_EQ(m_manager->m_happyRoot->ChildCount(), 5u) << "copies are made under the root";
    EXPECT_EQ(m_manager->m_unHappyRoot->ChildCount(), 5u) << "a full root gets no copies";
    // Two systems under the root are topped up to ten, and the single small explosion to three. A
    // root without any system gives nothing to copy, so its pool stays at 0.
    EXPECT_EQ(m_manager->PoolSize(Pool::Fireworks), 10);
    EXPECT_EQ(m_manager->PoolSize(Pool::SmallExplosion), 3);
    EXPECT_EQ(m_manager->PoolSize(Pool::LargeExplosion2), 0);
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Error, "particle pool LargeExplosion2 has no particle system"));
}

TEST_F(ParticlesManagerTest, BusyPoolQueuesAndServesInTheFrameAfterASystemFrees) {
    Build();
    std::vector<Transform*> cars;
    // Six requests meet a pool of five, which leaves five tasks and one request in the queue.
    for (int i = 0; i < 6; ++i) {
        cars.push_back(GameObject::Create("Car")->GetTransform());
        m_manager->PlayHappyParticles(cars.back());
    }
    EXPECT_EQ(m_manager->TaskCount(), 5);
    ASSERT_EQ(m_manager->QueueCount(), 1);
    int frames = 0;
    // All five effects started together and end together, so the count drops from 5 straight to 0.
    // The limit of 120 frames keeps the test from hanging if they never end.
    while (m_manager->TaskCount() == 5 && frames++ < 120) {
        m_engine.RunFrame();
    }
    EXPECT_EQ(m_manager->TaskCount(), 0) << "every finished task leaves in the same pass";
    // The freed systems are not handed out in the pass that frees them; the waiting request starts
    // one frame later.
    EXPECT_EQ(m_manager->QueueCount(), 1);
    m_engine.RunFrame();
    EXPECT_EQ(m_manager->QueueCount(), 0);
    EXPECT_EQ(m_manager->TaskCount(), 1);
}

TEST_F(ParticlesManagerTest, TargetEffectsFollowTheirTargetAndAGoneTargetIsDropped) {
    Build();
    std::vector<Transform*> cars;
    for (int i = 0; i < 6; ++i) {
        cars.push_back(GameObject::Create("Car")->GetTransform());
        m_manager->PlayLikesParticles(cars.back());
    }
    // The car moves after its effect was requested, so the position below shows that the system
    // follows it and does not keep the starting point.
    cars[0]->SetPosition({3.0f, 1.0f, 2.0f});
    m_engine.RunFrame();
    const Transform* firstSystem = m_manager->m_likesRoot->GetChild(0);
    EXPECT_EQ(firstSystem->Position(), (Vector3{3.0f, 1.0f, 2.0f}));
    // The sixth car is the one whose request still waits in the queue.
    platform::DestroyImmediate(cars[5]->GetGameObject());
    // Long enough for the five running effects to end, but too short for a sixth started after
    // them. Had the lost request been played, its task would still be counted.
    RunSeconds(kEffectSeconds + 0.2f);
    EXPECT_EQ(m_manager->QueueCount(), 0);
    EXPECT_EQ(m_manager->TaskCount(), 0) << "the request of the destroyed car never plays";
}

// Which fire systems emit, and where.
std::vector<Vector3> BurningAt(const ParticlesManager& manager) {
    std::vector<Vector3> burning;
    // Large and small fires are both searched, since the random choice decides which pool a fire
    // comes from.
    for (const Transform* root : {manager.m_fireLargeRoot.Get(), manager.m_fireSmallRoot.Get()}) {
        for (size_t i = 0; i < root->ChildCount(); ++i) {
            const Transform* child = root->GetChild(i);
            if (child->GetGameObject()->GetComponent<ParticleSystem>()->IsEmitting()) {
                burning.push_back(child->Position());
            }
        }
    }
    return burning;
}

TEST_F(ParticlesManagerTest, StoppingByPositionEndsEveryFireThereQueuedOrNot) {
    // Two places each for large and small fires.
    Build(2);
    const Vector3 other{5.0f, 0.0f, 5.0f};
    const Vector3 house{1.0f, 0.0f, 1.0f};
    // Requested first, while the pools are empty, so this fire gets a system whatever the random
    // choice is.
    m_manager->PlayRandomFire(other);
    for (int i = 0; i < 4; ++i) {
        m_manager->PlayRandomFire(house);
    }
    // The queue can be longer than one: if all five fires are of the same kind, three of them
    // wait.
    ASSERT_GE(m_manager->QueueCount(), 1) << "four pool places, five fires";
    // The tiny offset checks that positions are compared with a tolerance and not bit for bit.
    m_manager->StopLoopingParticles(house + Vector3(0.000001f, 0.0f, 0.0f));
    // Waiting requests for the position vanish at once; the burning systems need the time below to
    // end.
    EXPECT_EQ(m_manager->QueueCount(), 0);
    RunSeconds(2.0f);
    EXPECT_EQ(BurningAt(*m_manager), std::vector<Vector3>{other}) << "the other building keeps burning";
    EXPECT_EQ(m_manager->TaskCount(), 1);

    // The cast selects the overload that takes a target.
    m_manager->StopLoopingParticles(static_cast<const Transform*>(nullptr));
    RunSeconds(0.2f);
    EXPECT_EQ(BurningAt(*m_manager).size(), 1u) << "no target is not every position";
}

TEST_F(ParticlesManagerTest, TileBurstsBuildOneQuadPerTileOnTheSystemOfTheType) {
    Build();
    EXPECT_EQ(m_manager->GetLastEmissionDuration(), 0.0f);
    const std::vector<Vector2i> tiles{{0, 0}, {1, 0}, {4, 2}};
    // Both types play on the road system: the placement system lasts 0.5 seconds, but 1.5 is
    // expected in each round.
    for (const Type type : {Type::RoadPlacement, Type::BuildingPlacement}) {
        m_manager->m_roadFinishedParticles->Stop();
        m_manager->PlayParticles(type, tiles);
        const ParticleSystem& road = *m_manager->m_roadFinishedParticles;
        EXPECT_EQ(m_manager->GetLastEmissionDuration(), 1.5f) << platform::EnumName(type);
        ASSERT_NE(road.Shape.Mesh, nullptr);
        EXPECT_EQ(road.Shape.Mesh->VertexCount(), 12);
        EXPECT_EQ(road.Shape.Mesh->TriangleCount(), 6);
        // Each tile has four vertices, so index 8 starts the third tile. Tiles are centred on
        // their coordinates, with tile y along world z: (4, 2) begins at x = 4 - 0.5 and z = 2 -
        // 0.5.
        EXPECT_EQ(road.Shape.Mesh->Vertices()[8], (Vector3{3.5f, 0.0f, 1.5f}))
            << "first corner of tile (4, 2)";
        ASSERT_EQ(road.Emission.Bursts.size(), 1u);
        // Four particles for each of the three tiles.
        EXPECT_EQ(road.Emission.Bursts[0].Count, 12);
    }
    m_manager->PlayParticles(Type::CleanUp, tiles);
    EXPECT_EQ(m_manager->GetLastEmissionDuration(), kEffectSeconds);

    m_manager->m_roadFinishedBurstPerTile = 40000;
    m_manager->PlayParticles(Type::RoadPlacement, tiles);
    // 3 * 40000 = 120000 exceeds 16 bits and must be limited to 65535; a plain cast would wrap
    // round to 54464.
    EXPECT_EQ(m_manager->m_roadFinishedParticles->Emission.Bursts[0].Count, 65535) << "a 16-bit count";
}

TEST_F(ParticlesManagerTest, ResetStopsEveryPooledEffectAndLeavesTheBurstsAlone) {
    Build();
    m_manager->PlayParticles(Type::CleanUp, std::vector<Vector2i>{{0, 0}});
    // Four small explosions meet a pool of three, so at least one request is queued when Reset is
    // called.
    for (int i = 0; i < 4; ++i) {
        m_manager->PlayFireworks(Vector3::Zero());
        m_manager->PlaySmallExplosion(Vector3::Zero());
    }
    m_manager->PlayRandomFire(Vector3::One());
    EXPECT_GT(m_manager->QueueCount(), 0);
    m_manager->Reset();
    EXPECT_EQ(m_manager->QueueCount(), 0);
    EXPECT_EQ(m_manager->TaskCount(), 0);
    EXPECT_TRUE(BurningAt(*m_manager).empty());
    // No frame has run since the burst began, so it can have stopped only if Reset had touched it.
    EXPECT_TRUE(m_manager->m_cleanUpParticles->IsEmitting());
}

} // namespace
