#pragma once

#include "core/Vector2i.h"
#include "platform/math/Vector3.h"
#include "platform/particles/ParticleSystemPool.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/text/EnumNames.h"

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace platform {
class GameObject;
class ParticleSystem;
class Transform;
} // namespace platform

// Every particle effect of the city. Effects that overlap play from fixed pools made at start-up; a request
// that finds its pool busy waits in a queue and plays as soon as a system of that pool is free. Bursts over
// tiles and footprints play on three single systems whose emitter mesh is built at run time. A scene
// singleton; its pool roots and single systems are set before its object is activated.
class ParticlesManager : public platform::SceneSingleton<ParticlesManager, platform::Component> {
public:
    enum class Type : int32_t {
        CleanUp = 0,
        RoadPlacement = 1,
        BuildingPlacement = 2,
        LargeExplosion = 3,
        LargeExplosion2 = 4,
        MediumExplosion = 5,
        SmallExplosion = 6,
        Happy = 7,
        UnHappy = 8,
        Likes = 9,
        SingleHappy = 10,
        SingleUnHappy = 11,
        Fireworks = 12,
        SingleLikes = 13,
        Sleepy = 14,
        SingleSleepy = 15,
        FireLarge = 16,
        FireSmall = 17,
    };

    // The fourteen pools, in the order they are built.
    enum class Pool : int32_t {
        Happy,
        UnHappy,
        Likes,
        SingleHappy,
        SingleUnHappy,
        SingleLikes,
        Sleepy,
        SingleSleepy,
        SmallExplosion,
        LargeExplosion,
        LargeExplosion2,
        Fireworks,
        FireLarge,
        FireSmall,
    };
    static constexpr int kPoolCount = 14;

    // The pool a pooled request of the type plays from (the burst types, which no request uses, fall back to
    // the likes pool).
    static Pool PoolOf(Type type);

    // Editor data.
    platform::Ref<platform::ParticleSystem> m_cleanUpParticles;
    platform::Ref<platform::ParticleSystem> m_roadFinishedParticles;
    platform::Ref<platform::ParticleSystem> m_buildingPlacementParticles;
    platform::Ref<platform::Transform> m_happyRoot;
    platform::Ref<platform::Transform> m_unHappyRoot;
    platform::Ref<platform::Transform> m_likesRoot;
    platform::Ref<platform::Transform> m_singleHappyRoot;
    platform::Ref<platform::Transform> m_singleUnHappyRoot;
    platform::Ref<platform::Transform> m_singleLikesRoot;
    platform::Ref<platform::Transform> m_sleepyRoot;
    platform::Ref<platform::Transform> m_singleSleepyRoot;
    platform::Ref<platform::Transform> m_smallExplosionRoot;
    platform::Ref<platform::Transform> m_largeExplosionRoot;
    platform::Ref<platform::Transform> m_largeExplosion2Root;
    platform::Ref<platform::Transform> m_fireworksRoot;
    platform::Ref<platform::Transform> m_fireLargeRoot;
    platform::Ref<platform::Transform> m_fireSmallRoot;
    int m_explosionPoolCount = 3;
    int m_happyPoolCount = 5;
    int m_sleepyPoolCount = 5;
    int m_fireworksPoolCount = 10;
    int m_firePoolCount = 10;
    int m_cleanUpBurstPerTile = 4;
    int m_roadFinishedBurstPerTile = 4;
    int m_buildingPlacementBurstPerTile = 4;

    void Awake() override;
    void Update() override;

    void PlayHappyParticles(platform::Transform* target) { TryPlay(Type::Happy, target); }
    void PlayUnHappyParticles(platform::Transform* target) { TryPlay(Type::UnHappy, target); }
    void PlayLikesParticles(platform::Transform* target) { TryPlay(Type::Likes, target); }
    void PlaySingleHappyParticles(platform::Transform* target) { TryPlay(Type::SingleHappy, target); }
    void PlaySingleUnHappyParticles(platform::Transform* target) { TryPlay(Type::SingleUnHappy, target); }
    void PlaySingleLikesParticles(platform::Transform* target) { TryPlay(Type::SingleLikes, target); }
    void PlaySleepyParticles(platform::Transform* target) { TryPlay(Type::Sleepy, target); }
    void PlaySingleSleepyParticles(platform::Transform* target) { TryPlay(Type::SingleSleepy, target); }
    void PlayExplosion(platform::Vector3 position) { TryPlay(Type::LargeExplosion, position); }
    void PlayLargeExplosion(platform::Vector3 position) { TryPlay(Type::LargeExplosion, position); }
    void PlaySmallExplosion(platform::Vector3 position) { TryPlay(Type::SmallExplosion, position); }
    void PlayMediumExplosion(platform::Vector3 position) { TryPlay(Type::MediumExplosion, position); }
    // Two in five small, one each large, second large and medium.
    void PlayRandomExplosion(platform::Vector3 position);
    void PlayFireworks(platform::Vector3 position) { TryPlay(Type::Fireworks, position); }
    // A large or a small fire, looping until stopped at the same position.
    void PlayRandomFire(platform::Vector3 position);
    // Stops the effects started at the position, queued ones included.
    void StopLoopingParticles(platform::Vector3 position);
    // Stops the effects following the target, queued ones included; a null or destroyed target stops nothing.
    void StopLoopingParticles(const platform::Transform* target);

    // One burst over the tiles: CleanUp uses the clean-up system, any other type the road-finished system.
    void PlayParticles(Type type, std::span<const Vector2i> tiles);
    // The landing burst over a building's footprint overlay object, `tileSize` tiles wide and deep, played at
    // `position`.
    void PlayPlacementParticles(const platform::GameObject& footprint, Vector2i tileSize,
                                platform::Vector3 position);
    // The main duration of the last system played by a tile or placement burst; 0 when none.
    float GetLastEmissionDuration() const;
    // Stops and forgets every pooled effect; the single systems play on.
    void Reset();

    // The system a pooled effect would play on now, for tests and debugging; null when the pool is busy.
    int PoolSize(Pool pool) const { return m_pools[static_cast<size_t>(pool)].Size(); }
    int TaskCount() const { return static_cast<int>(m_tasks.size()); }
    int QueueCount() const { return static_cast<int>(m_queue.size()); }

private:
    static constexpr platform::Vector3 kNoPosition{-std::numeric_limits<float>::infinity(),
                                                   -std::numeric_limits<float>::infinity(),
                                                   -std::numeric_limits<float>::infinity()};

    struct ParticleTask {
        Pool SourcePool = Pool::Happy;
        int Index = 0;
        platform::Ref<platform::Transform> Target;
        bool HasTarget = false;
        platform::Vector3 Position = kNoPosition;

        void Stop(platform::ParticleSystem& system);
    };

    struct ParticleQueueItem {
        Type RequestType = Type::Happy;
        platform::Ref<platform::Transform> Target;
        bool HasTarget = false;
        platform::Vector3 Position;
    };

    void TryPlay(Type type, platform::Vector3 position);
    void TryPlay(Type type, platform::Transform* target);
    // Starts the request on a free system of its pool; false when the pool is busy.
    bool Start(const ParticleQueueItem& request, bool withSound);
    void PlaySound(Type type, platform::ParticleSystem& system);
    platform::Routine FireworksSound(platform::Ref<platform::ParticleSystem> system);
    void ServeQueue();
    void StepTasks();
    platform::ParticleSystem* SystemOf(const ParticleTask& task) const;
    platform::Transform* RootOf(Pool pool) const;
    int CountOf(Pool pool) const;
    void PlayBurst(platform::ParticleSystem& system, int count);

    std::array<platform::ParticleSystemPool, kPoolCount> m_pools;
    std::vector<ParticleTask> m_tasks;
    std::vector<ParticleQueueItem> m_queue;
    platform::Ref<platform::ParticleSystem> m_lastParticles;
};

PLATFORM_ENUM_MEMBERS(ParticlesManager::Type, CleanUp, RoadPlacement, BuildingPlacement, LargeExplosion,
                      LargeExplosion2, MediumExplosion, SmallExplosion, Happy, UnHappy, Likes, SingleHappy,
                      SingleUnHappy, Fireworks, SingleLikes, Sleepy, SingleSleepy, FireLarge, FireSmall);
PLATFORM_ENUM_MEMBERS(ParticlesManager::Pool, Happy, UnHappy, Likes, SingleHappy, SingleUnHappy, SingleLikes,
                      Sleepy, SingleSleepy, SmallExplosion, LargeExplosion, LargeExplosion2, Fireworks,
                      FireLarge, FireSmall);
