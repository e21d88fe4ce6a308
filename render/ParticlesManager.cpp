/*
 * Plays pooled particle effects at a position or over a moving target, and mesh-shaped bursts on
 * single dedicated systems. TryPlay asks Start for a free system of the type's pool; success adds
 * a task, failure puts the request in m_queue. Update retries the queue, then moves the systems
 * that follow a target and releases those that have stopped emitting. A system is held from Start
 * until StepTasks or Reset releases it, so each task must keep its pool and index. The bursts go
 * through PlayBurst and touch neither queue nor tasks.
 */
#include "render/ParticlesManager.h"

#include "core/AudioManager.h"
#include "core/AudioType.h"
#include "platform/math/Random.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "render/TileGridPort.h"

#include <algorithm>
#include <cmath>

namespace {

// Vectors closer than this are the same position.
constexpr float kSamePosition = 0.00001f;
// Burst counts are cut to this while still 64 bits wide, before they are narrowed to int.
constexpr int kMaxBurst = 65535;

bool SamePosition(platform::Vector3 a, platform::Vector3 b) {
    return platform::Vector3::Distance(a, b) < kSamePosition;
}

// Tests a numeric range, so a type inserted between the two ends of the enumeration would also get
// the explosion sound.
bool IsExplosion(ParticlesManager::Type type) {
    const auto value = static_cast<int32_t>(type);
    return value >= static_cast<int32_t>(ParticlesManager::Type::LargeExplosion) &&
           value <= static_cast<int32_t>(ParticlesManager::Type::SmallExplosion);
}

} // namespace

// Medium and small explosions share one pool and so compete for the same systems. The placement
// and clean-up types, and values outside the enumeration, use the Likes pool.
ParticlesManager::Pool ParticlesManager::PoolOf(Type type) {
    switch (type) {
    case Type::LargeExplosion:
        return Pool::LargeExplosion;
    case Type::LargeExplosion2:
        return Pool::LargeExplosion2;
    case Type::MediumExplosion:
    case Type::SmallExplosion:
        return Pool::SmallExplosion;
    case Type::Happy:
        return Pool::Happy;
    case Type::UnHappy:
        return Pool::UnHappy;
    case Type::SingleHappy:
        return Pool::SingleHappy;
    case Type::SingleUnHappy:
        return Pool::SingleUnHappy;
    case Type::Fireworks:
        return Pool::Fireworks;
    case Type::SingleLikes:
        return Pool::SingleLikes;
    case Type::Sleepy:
        return Pool::Sleepy;
    case Type::SingleSleepy:
        return Pool::SingleSleepy;
    case Type::FireLarge:
        return Pool::FireLarge;
    case Type::FireSmall:
        return Pool::FireSmall;
    case Type::CleanUp:
    case Type::RoadPlacement:
    case Type::BuildingPlacement:
    case Type::Likes:
        return Pool::Likes;
    }
    return Pool::Likes;
}

platform::Transform* ParticlesManager::RootOf(Pool pool) const {
    switch (pool) {
    case Pool::Happy:
        return m_happyRoot.Get();
    case Pool::UnHappy:
        return m_unHappyRoot.Get();
    case Pool::Likes:
        return m_likesRoot.Get();
    case Pool::SingleHappy:
        return m_singleHappyRoot.Get();
    case Pool::SingleUnHappy:
        return m_singleUnHappyRoot.Get();
    case Pool::SingleLikes:
        return m_singleLikesRoot.Get();
    case Pool::Sleepy:
        return m_sleepyRoot.Get();
    case Pool::SingleSleepy:
        return m_singleSleepyRoot.Get();
    case Pool::SmallExplosion:
        return m_smallExplosionRoot.Get();
    case Pool::LargeExplosion:
        return m_largeExplosionRoot.Get();
    case Pool::LargeExplosion2:
        return m_largeExplosion2Root.Get();
    case Pool::Fireworks:
        return m_fireworksRoot.Get();
    case Pool::FireLarge:
        return m_fireLargeRoot.Get();
    case Pool::FireSmall:
        return m_fireSmallRoot.Get();
    }
    return nullptr;
}

// The count is for each pool, not shared out: with m_explosionPoolCount at 4, the three explosion
// pools are each built with 4.
int ParticlesManager::CountOf(Pool pool) const {
    switch (pool) {
    case Pool::SmallExplosion:
    case Pool::LargeExplosion:
    case Pool::LargeExplosion2:
        return m_explosionPoolCount;
    case Pool::Fireworks:
        return m_fireworksPoolCount;
    case Pool::Sleepy:
    case Pool::SingleSleepy:
        return m_sleepyPoolCount;
    case Pool::FireLarge:
    case Pool::FireSmall:
        return m_firePoolCount;
    default:
        return m_happyPoolCount;
    }
}

void ParticlesManager::Awake() {
    SceneSingleton::Awake();
    // A second manager stops here with its pools unbuilt; only the registered instance fills them.
    if (Instance != this) {
        return;
    }
    for (int i = 0; i < kPoolCount; ++i) {
        const auto pool = static_cast<Pool>(i);
        platform::Transform* root = RootOf(pool);
        // A manager made without content (tests of other parts) has no roots and plays nothing.
        if (root == nullptr) {
            continue;
        }
        // A root without systems is logged by the pool and left empty: its requests wait forever.
        m_pools[static_cast<size_t>(i)].Build(*root, CountOf(pool));
    }
}

// 0 and 4 both end in the default, so a small explosion is likelier than each of the other kinds.
void ParticlesManager::PlayRandomExplosion(platform::Vector3 position) {
    switch (platform::Random::Range(0, 5)) {
    case 1:
        TryPlay(Type::LargeExplosion, position);
        break;
    case 2:
        TryPlay(Type::LargeExplosion2, position);
        break;
    case 3:
        TryPlay(Type::MediumExplosion, position);
        break;
    default:
        TryPlay(Type::SmallExplosion, position);
        break;
    }
}

void ParticlesManager::PlayRandomFire(platform::Vector3 position) {
    TryPlay(platform::Random::Range(0, 2) == 0 ? Type::FireLarge : Type::FireSmall, position);
}

// The sound belongs to an immediate start only; a request that has to wait is later started
// silently by ServeQueue. A new request is tried before the waiting ones, so it can take a system
// that was released in the last Update.
void ParticlesManager::TryPlay(Type type, platform::Vector3 position) {
    const ParticleQueueItem request{type, {}, false, position};
    if (!Start(request, true)) {
        m_queue.push_back(request);
    }
}

// Effects over a target play without sound, whether they start now or from the queue.
void ParticlesManager::TryPlay(Type type, platform::Transform* target) {
    if (target == nullptr) {
        return;
    }
    const ParticleQueueItem request{type, target, true, {}};
    if (!Start(request, false)) {
        m_queue.push_back(request);
    }
}

// Returns false with nothing changed when the pool has no free system, so the caller can queue the
// request as it is.
bool ParticlesManager::Start(const ParticleQueueItem& request, bool withSound) {
    const Pool pool = PoolOf(request.RequestType);
    platform::ParticleSystemPool& systems = m_pools[static_cast<size_t>(pool)];
    const int index = systems.FirstFree();
    if (index < 0) {
        return false;
    }
    platform::ParticleSystem* system = systems.Get(index);
    // Marks the system as taken, so that the next FirstFree does not hand it out again while this
    // task runs.
    systems.Hold(index);
    // HasTarget is kept beside the reference, because the reference turns null when the target is
    // destroyed. The flag still tells such a task from one played at a position.
    ParticleTask task{pool, index, {}, request.HasTarget, kNoPosition};
    if (request.HasTarget) {
        platform::Transform* target = request.Target.Get();
        task.Target = target;
        system->PlayFollowing(target);
    } else {
        task.Position = request.Position;
        system->PlayAt(request.Position);
    }
    m_tasks.push_back(task);
    if (withSound) {
        PlaySound(request.RequestType, *system);
    }
    return true;
}

void ParticlesManager::PlaySound(Type type, platform::ParticleSystem& system) {
    if (IsExplosion(type)) {
        AudioManager::SoundPlay(AudioType::Fireworks);
    } else if (type == Type::Fireworks) {
        StartRoutine(FireworksSound(&system));
    }
}

platform::Routine ParticlesManager::FireworksSound(platform::Ref<platform::ParticleSystem> system) {
    co_await platform::Seconds(0.2);
    while (system && system->IsPlaying()) {
        if (system->ParticleCount() == 0) {
            AudioManager::SoundPlay(AudioType::Fireworks);
            co_await platform::Seconds(0.1);
        } else {
            co_await platform::NextFrame{};
        }
    }
}

// A system released by StepTasks can serve the queue in the next Update at the earliest. One
// started by ServeQueue is examined in the same Update, so it must report that it is emitting
// right after its start.
void ParticlesManager::Update() {
    ServeQueue();
    StepTasks();
}

// Goes through the requests in order of arrival, but a full pool holds up only its own: a waiting
// explosion does not block a later fire. After an erase the index stays, as the next request has
// moved into its place.
void ParticlesManager::ServeQueue() {
    for (size_t i = 0; i < m_queue.size();) {
        const ParticleQueueItem& request = m_queue[i];
        // The effect of a car or building that has gone since the request has nothing left to show over.
        if (request.HasTarget && !request.Target) {
            m_queue.erase(m_queue.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (Start(request, false)) {
            m_queue.erase(m_queue.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

// May give null, so callers test the result before they use it.
platform::ParticleSystem* ParticlesManager::SystemOf(const ParticleTask& task) const {
    return m_pools[static_cast<size_t>(task.SourcePool)].Get(task.Index);
}

// A task ends when its system stops emitting. If the target is destroyed earlier, the system is no
// longer moved from here, but the task runs on until then.
void ParticlesManager::StepTasks() {
    for (size_t i = 0; i < m_tasks.size();) {
        ParticleTask& task = m_tasks[i];
        platform::ParticleSystem* system = SystemOf(task);
        if (system == nullptr || !system->IsEmitting()) {
            // Released before the erase, which shifts later tasks into this place and leaves the
            // task reference pointing at another one.
            m_pools[static_cast<size_t>(task.SourcePool)].Release(task.Index);
            m_tasks.erase(m_tasks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (platform::Transform* target = task.Target.Get()) {
            system->GetGameObject()->GetTransform()->SetPosition(target->Position());
        }
        ++i;
    }
}

// Does not end the task: it stays in m_tasks, with its system held, until StepTasks sees that
// emission is over. That also lets callers stop tasks while looping over the list. Clearing the
// target and position keeps a later stop request from matching it by the old values.
void ParticlesManager::ParticleTask::Stop(platform::ParticleSystem& system) {
    system.Stop();
    Target = nullptr;
    HasTarget = false;
    Position = kNoPosition;
}

// Stops every effect started at this position, whatever its type; effects over a target are passed
// by even when they are at the same place.
void ParticlesManager::StopLoopingParticles(platform::Vector3 position) {
    for (ParticleTask& task : m_tasks) {
        if (!task.HasTarget && SamePosition(task.Position, position)) {
            if (platform::ParticleSystem* system = SystemOf(task)) {
                task.Stop(*system);
            }
        }
    }
    // Waiting requests go too, or an effect could still start after it was told to stop.
    std::erase_if(m_queue, [position](const ParticleQueueItem& request) {
        return !request.HasTarget && SamePosition(request.Position, position);
    });
}

void ParticlesManager::StopLoopingParticles(const platform::Transform* target) {
    // Without a target this would match every position effect, the fires included.
    if (target == nullptr) {
        return;
    }
    for (ParticleTask& task : m_tasks) {
        if (task.HasTarget && task.Target.Get() == target) {
            if (platform::ParticleSystem* system = SystemOf(task)) {
                task.Stop(*system);
            }
        }
    }
    // Requests for this target that are still waiting must not start later.
    std::erase_if(m_queue, [target](const ParticleQueueItem& request) {
        return request.HasTarget && request.Target.Get() == target;
    });
}

void ParticlesManager::Reset() {
    m_queue.clear();
    for (ParticleTask& task : m_tasks) {
        if (platform::ParticleSystem* system = SystemOf(task)) {
            task.Stop(*system);
        }
        // Released here rather than by StepTasks, since the list is cleared below and nothing
        // would then know which systems are held.
        m_pools[static_cast<size_t>(task.SourcePool)].Release(task.Index);
    }
    m_tasks.clear();
}

// The count is set before Play so that this burst uses it; a negative count becomes 0.
void ParticlesManager::PlayBurst(platform::ParticleSystem& system, int count) {
    system.Emission.SetSingleBurst(std::clamp(count, 0, kMaxBurst));
    system.Play();
    m_lastParticles = &system;
}

// Builds one mesh with a flat square per tile and lets the system emit from it, so the burst
// covers exactly the given tiles. Types other than CleanUp use the road system. The tile centres
// go straight into the vertices, and the system's transform is not moved.
void ParticlesManager::PlayParticles(Type type, std::span<const Vector2i> tiles) {
    platform::ParticleSystem* system =
        type == Type::CleanUp ? m_cleanUpParticles.Get() : m_roadFinishedParticles.Get();
    if (system == nullptr || tiles.empty()) {
        return;
    }
    const TileGridPort& grid = TileGridPort::Get();
    const float half = grid.TileWidth() * 0.5f;
    std::vector<platform::Vector3> vertices;
    std::vector<int> triangles;
    vertices.reserve(tiles.size() * 4);
    triangles.reserve(tiles.size() * 6);
    for (const Vector2i tile : tiles) {
        const platform::Vector3 c = grid.TileCentre(tile);
        const int first = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {{c.x - half, c.y, c.z - half},
                                         {c.x - half, c.y, c.z + half},
                                         {c.x + half, c.y, c.z + half},
                                         {c.x + half, c.y, c.z - half}});
        // Two triangles share the diagonal of the square. The second tile starts at vertex 4 and
        // adds 4, 5, 6 and 6, 7, 4. This order makes both triangles face up along y; reversing it
        // would turn the normals down.
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    }
    auto mesh = platform::Mesh::Create("TileBurst");
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    system->Shape.Type = platform::ParticleShapeType::Mesh;
    system->Shape.Mesh = std::move(mesh);
    const int perTile = type == Type::CleanUp ? m_cleanUpBurstPerTile : m_roadFinishedBurstPerTile;
    // Multiplied as long long so that many tiles cannot overflow int before the limit is applied.
    const long long count = static_cast<long long>(tiles.size()) * perTile;
    PlayBurst(*system, static_cast<int>(std::min<long long>(count, kMaxBurst)));
}

// Emits from the footprint's own mesh, moved to the position. Without a system or a mesh it
// returns early and leaves the previous burst as the last one.
void ParticlesManager::PlayPlacementParticles(const platform::GameObject& footprint, Vector2i tileSize,
                                              platform::Vector3 position) {
    platform::ParticleSystem* system = m_buildingPlacementParticles.Get();
    const auto* filter = footprint.GetComponent<platform::MeshFilter>();
    if (system == nullptr || filter == nullptr || filter->SharedMesh() == nullptr) {
        return;
    }
    const platform::Vector3 scale = footprint.GetTransform()->LossyScale();
    // One uniform scale that keeps the ground area: x 2 and z 8 give 4, as 4 * 4 equals 2 * 8. The
    // absolute value keeps a mirrored axis from putting a negative number under the root.
    const float s = std::sqrt(std::abs(scale.x * scale.z));
    system->Shape.Type = platform::ParticleShapeType::Mesh;
    system->Shape.Mesh = filter->SharedMesh();
    system->Shape.Scale = platform::Vector3::One() * s;
    system->GetGameObject()->GetTransform()->SetPosition(position);
    // A 3 by 2 building at 5 per tile gives 30. Each side is raised to 0 first, since two negative
    // sides would multiply to a positive count.
    const long long count = static_cast<long long>(std::max(tileSize.x, 0)) * std::max(tileSize.y, 0) *
                            m_buildingPlacementBurstPerTile;
    PlayBurst(*system, static_cast<int>(std::min<long long>(count, kMaxBurst)));
}

// Refers to the last burst from PlayBurst; pooled effects do not change it. It is 0 before the
// first burst.
float ParticlesManager::GetLastEmissionDuration() const {
    return m_lastParticles ? m_lastParticles->Main.Duration : 0.0f;
}
