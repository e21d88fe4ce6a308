/*
 * Drives particle systems through whole engine frames and checks how many particles live, where
 * they are and when a system counts as emitting, playing or alive. The expected numbers rest on 60
 * frames making one second, so durations and lifetimes translate directly into frame counts. Burst
 * builds the usual system on a new object; a test changes its settings, plays it and lets m_engine
 * advance the time. Nothing is simulated between frames, which is why the counts are read after
 * RunFrame or RunFrames. The last test covers the pool that copies systems and lends them out.
 */
#include "platform/particles/ParticleSystem.h"

#include "platform/particles/ParticleSystemPool.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

namespace platform {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // A one-second, non-looping burst system whose particles live `lifetime` seconds.
    ParticleSystem* Burst(int count, float lifetime, bool looping = false) {
        auto* system = GameObject::Create("burst")->AddComponent<ParticleSystem>();
        system->Main.Duration = 1.0f;
        system->Main.Looping = looping;
        system->Main.StartLifetime = lifetime;
        // With no continuous emission, the particle count comes from the burst alone.
        system->Emission.RateOverTime = 0.0f;
        system->Emission.SetSingleBurst(count);
        return system;
    }

    // GoogleTest builds a new fixture for each test, so each one starts with its own engine, which
    // exists before the test creates objects.
    Engine m_engine;
};

TEST_F(ParticleSystemTest, NonLoopingSystemStopsEmittingAfterItsDurationButPlaysOnWhileParticlesLive) {
    // A lifetime of 1.99 s falls between frame 119 (1.983 s) and frame 120 (2.0 s), so rounding in
    // the summed frame times cannot shift the frame in which the particles die.
    ParticleSystem* system = Burst(12, 1.99f);
    system->Play();
    m_engine.RunFrame();
    EXPECT_EQ(system->ParticleCount(), 12) << "the burst at time 0 fires in the first step";
    m_engine.RunFrames(58);
    EXPECT_TRUE(system->IsEmitting()) << "59 of 60 frames into the one-second cycle";
    m_engine.RunFrame();
    // Frame 60 completes the one-second cycle. Emission ends there, but the system goes on playing
    // because its twelve particles are still alive.
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_EQ(system->ParticleCount(), 12);
    m_engine.RunFrames(60);
    EXPECT_EQ(system->ParticleCount(), 0) << "their life is over after two seconds";
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAtOnceAndLetsLiveParticlesFinish) {
    ParticleSystem* system = GameObject::Create("rain")->AddComponent<ParticleSystem>();
    // 0.49 s is 29.4 frames, so a particle lives on at an age of 29 frames and is gone at 30.
    system->Main.StartLifetime = 0.49f;
    system->Emission.RateOverTime = 60.0f;
    system->Play();
    m_engine.RunFrames(20);
    int live = system->ParticleCount();
    EXPECT_EQ(live, 20) << "one particle per frame at 60 per second";
    system->Stop();
    EXPECT_FALSE(system->IsEmitting());
    // This is frame 35. A particle emitted in frame k is 35 - k frames old, so those from frames 1
    // to 5 have reached 30 or more and are gone, while the one from frame 6, aged 29, remains.
    m_engine.RunFrames(15);
    EXPECT_EQ(system->ParticleCount(), live - 5)
        << "no new particles; the five oldest reached their lifetime";
    EXPECT_TRUE(system->IsAlive());
    // By frame 65 even the youngest particle, from frame 20, is 45 frames old.
    m_engine.RunFrames(30);
    EXPECT_EQ(system->ParticleCount(), 0);
    system->Play();
    m_engine.RunFrames(3);
    EXPECT_EQ(system->ParticleCount(), 3) << "plays again after a stop";
    system->Clear();
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_TRUE(system->IsEmitting()) << "clearing does not stop emission";
}

TEST_F(ParticleSystemTest, BurstSizeSetAtRunTimeAppliesToTheNextPlayAndLoopsRepeatIt) {
    ParticleSystem* system = Burst(4, 5.0f);
    system->Play();
    // 70 frames go past the 60-frame cycle, so the first play has ended its emission, while the
    // five-second particles are still there.
    m_engine.RunFrames(70);
    EXPECT_EQ(system->ParticleCount(), 4);
    system->Emission.SetSingleBurst(9);
    // Playing again keeps the living particles: the 4 old ones and the new burst of 9 make 13.
    system->Play();
    m_engine.RunFrame();
    EXPECT_EQ(system->ParticleCount(), 13);

    ParticleSystem* looping = Burst(3, 5.0f, true);
    looping->Play();
    // Two and a half cycles give three bursts of 3. The oldest particles are 2.5 s old, half their
    // lifetime, so none is missing from the 9.
    m_engine.RunFrames(150);
    EXPECT_EQ(looping->ParticleCount(), 9) << "cycles start at frames 0, 60 and 120";
    EXPECT_TRUE(looping->IsEmitting());
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    ParticleSystem* system = Burst(50, 5.0f);
    // The burst asks for 50 in a single step, so the limit has to cut within one burst and not
    // just between frames.
    system->Main.MaxParticles = 20;
    system->Play();
    m_engine.RunFrame();
    EXPECT_EQ(system->ParticleCount(), 20);
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    // Speed and size get ranges so that there is something random to compare. The seed is set
    // before Play, ahead of the first particle.
    auto make = [&] {
        ParticleSystem* system = Burst(5, 5.0f);
        system->Main.StartSpeed = {1.0f, 3.0f};
        system->Main.StartSize = {0.1f, 0.4f};
        system->SetRandomSeed(77);
        system->Play();
        return system;
    };
    ParticleSystem* first = make();
    ParticleSystem* second = make();
    // The control case: same burst and speed range but no seed set. It shows that the equality
    // above comes from the seed and not from ranges being ignored.
    ParticleSystem* unseeded = Burst(5, 5.0f);
    unseeded->Main.StartSpeed = {1.0f, 3.0f};
    unseeded->Play();
    // Ten frames of movement bring differences in speed into the positions too, not just the
    // starting points.
    m_engine.RunFrames(10);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(first->Particles()[i].Position == second->Particles()[i].Position);
        EXPECT_EQ(first->Particles()[i].Size, second->Particles()[i].Size);
    }
    EXPECT_FALSE(first->Particles()[0].Position == unseeded->Particles()[0].Position);
}

TEST_F(ParticleSystemTest, GravityAndSimulationSpace) {
    ParticleSystem* local = Burst(1, 5.0f);
    // A point shape and zero speed leave the emitter's movement and gravity as the causes of
    // motion, so the positions can be predicted.
    local->Shape.Type = ParticleShapeType::Point;
    local->Main.StartSpeed = 0.0f;
    ParticleSystem* world = Burst(1, 5.0f);
    world->Shape.Type = ParticleShapeType::Point;
    world->Main.StartSpeed = 0.0f;
    world->Main.SimulationSpace = ParticleSimulationSpace::World;
    world->Main.GravityModifier = 1.0f;
    local->PlayAt({5, 0, 0});
    world->PlayAt({5, 0, 0});
    // The particles must be emitted at (5, 0, 0) before the transforms move; otherwise both
    // systems would start at the new place and the two spaces would look alike.
    m_engine.RunFrame();
    local->GetTransform()->SetPosition({0, 10, 0});
    world->GetTransform()->SetPosition({0, 10, 0});
    m_engine.RunFrames(59);
    EXPECT_TRUE(local->WorldPosition(local->Particles()[0]) == Vector3(0, 10, 0))
        << "local particles move along";
    Vector3 fallen = world->WorldPosition(world->Particles()[0]);
    EXPECT_NEAR(fallen.x, 5.0f, 1e-4f) << "world particles stay where they were emitted";
    // The particle has fallen for about a second, which under Earth's gravity makes roughly 4.9
    // units. The bound of 4 leaves room for the way the steps are summed.
    EXPECT_LT(fallen.y, -4.0f) << "and fall with gravity";
}

// A flat square in the XZ plane, made of two triangles that share the diagonal from vertex 0 to 2.
// Both are wound the same way, so their normals point to the same side.
std::shared_ptr<Mesh> Quad(float halfSize) {
    auto mesh = Mesh::Create("quad");
    mesh->SetVertices({{-halfSize, 0, -halfSize},
                       {-halfSize, 0, halfSize},
                       {halfSize, 0, halfSize},
                       {halfSize, 0, -halfSize}});
    mesh->SetTriangles({0, 1, 2, 2, 3, 0});
    return mesh;
}

TEST_F(ParticleSystemTest, MeshShapesEmitFromTheSurfaceAlongItsNormal) {
    ParticleSystem* runtime = Burst(40, 5.0f);
    runtime->Shape.Type = ParticleShapeType::Mesh;
    runtime->Shape.Mesh = Quad(1.0f);
    runtime->Main.StartSpeed = 1.0f;

    // This mesh belongs to another object and is reached through its MeshFilter, whereas the first
    // system is given its mesh directly.
    GameObject* footprint = GameObject::Create("footprint");
    footprint->AddComponent<MeshFilter>()->SetSharedMesh(Quad(0.5f));
    ParticleSystem* borrowed = Burst(40, 5.0f);
    borrowed->Shape.Type = ParticleShapeType::ObjectMesh;
    borrowed->Shape.MeshObject = footprint;
    borrowed->Shape.Scale = {3, 3, 3};
    borrowed->Main.StartSpeed = 0.0f;

    runtime->Play();
    // Played at x = 10 while the footprint object is left where it was created, so the checks
    // below show that particles appear around the system.
    borrowed->PlayAt({10, 0, 0});
    m_engine.RunFrame();
    float widest = 0.0f;
    for (const Particle& p : runtime->Particles()) {
        EXPECT_LE(std::fabs(p.Position.x), 1.0f);
        EXPECT_LE(std::fabs(p.Position.z), 1.0f);
        // The absolute value accepts either side of the quad. What counts is that the whole speed
        // of 1 lies along the normal.
        EXPECT_NEAR(std::fabs(p.Velocity.y), 1.0f, 1e-4f) << "straight off the flat quad";
    }
    for (const Particle& p : borrowed->Particles()) {
        Vector3 world = borrowed->WorldPosition(p);
        EXPECT_NEAR(world.y, 0.0f, 1e-4f);
        // Half size 0.5 times scale 3 puts the edge at 1.5.
        EXPECT_LE(std::fabs(world.x - 10.0f), 1.5f);
        widest = std::max(widest, std::fabs(world.x - 10.0f));
    }
    // Unscaled, no particle could be further out than 0.5. With 40 spread over the surface, it is
    // practically certain that one lies beyond that.
    EXPECT_GT(widest, 0.5f) << "the borrowed mesh is scaled by the factor";
}

TEST_F(ParticleSystemTest, PlayFollowingTracksTheTargetUntilItIsGone) {
    GameObject* car = GameObject::Create("car");
    ParticleSystem* system = Burst(1, 5.0f);
    system->PlayFollowing(car->GetTransform());
    // The target moves after the call, so the system has to read its position during the frame and
    // not just once at the start.
    car->GetTransform()->SetPosition({3, 0, 0});
    m_engine.RunFrame();
    EXPECT_TRUE(system->GetTransform()->Position() == Vector3(3, 0, 0));
    Destroy(car);
    m_engine.RunFrame();
    m_engine.RunFrame();
    // The system must let go of the destroyed target, so that callers get null and not a stale
    // pointer.
    EXPECT_EQ(system->FollowTarget(), nullptr);
    EXPECT_TRUE(system->GetTransform()->Position() == Vector3(3, 0, 0)) << "stays where the target was";
}

TEST_F(ParticleSystemTest, InactiveSystemsDoNotSimulate) {
    ParticleSystem* system = Burst(5, 5.0f);
    system->Play();
    // Deactivated before the first frame, so the burst due at time 0 never fires.
    system->GetGameObject()->SetActive(false);
    m_engine.RunFrames(3);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsEmitting()) << "deactivating stops and clears the system";
}

TEST_F(ParticleSystemTest, PoolTopsUpWithCopiesAndHandsOutFreeSystems) {
    GameObject* root = GameObject::Create("fires");
    for (const char* name : {"large", "small"}) {
        // Two templates under one root; the pool of five has to make the other three itself.
        auto* system = GameObject::Create(name, root->GetTransform())->AddComponent<ParticleSystem>();
        system->Main.Duration = 0.5f;
        system->Main.Looping = false;
    }
    ParticleSystemPool pool;
    ASSERT_TRUE(pool.Build(*root->GetTransform(), 5));
    ASSERT_EQ(pool.Size(), 5);
    EXPECT_EQ(root->GetTransform()->ChildCount(), 5u);
    // Slots 0 and 1 are the templates themselves, and the copies go on in the same order: large,
    // small, large.
    EXPECT_EQ(pool.Get(2)->GetName(), "large") << "copies taken in turn";
    EXPECT_EQ(pool.Get(3)->GetName(), "small");
    EXPECT_FLOAT_EQ(pool.Get(4)->Main.Duration, 0.5f) << "copies keep the settings";

    int first = pool.FirstFree();
    pool.Get(first)->Play();
    // Playing a system does not by itself reserve it here; Hold marks the slot as taken, and
    // FirstFree then moves on to 1.
    pool.Hold(first);
    EXPECT_EQ(pool.FirstFree(), 1);
    // The half-second duration is 30 frames, so after 31 emission is over and ReleaseFinished may
    // free the slot.
    m_engine.RunFrames(31);
    pool.ReleaseFinished();
    EXPECT_EQ(pool.FirstFree(), 0) << "free again once it stopped emitting";

    GameObject* empty = GameObject::Create("empty");
    // The capture has to exist before Build runs in order to receive the error it logs.
    LogCapture log;
    EXPECT_FALSE(pool.Build(*empty->GetTransform(), 3));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "particle pool empty has no particle system"));
}

} // namespace
} // namespace platform
