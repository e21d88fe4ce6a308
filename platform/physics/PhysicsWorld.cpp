/*
 * Keeps a list of raw collider pointers per engine and runs each query as a linear pass over it,
 * filtering with IsQueryable before the costlier shape test. Casts must look at the whole list,
 * since a later collider may be nearer, and InsertHit sorts their results as they arrive. Box
 * overlaps have no distance order and can stop once the buffer is full.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Shapes.h"
#include "platform/scene/Engine.h"

#include <algorithm>

namespace platform {
namespace {

// Keeps the buffer sorted by distance; an equal distance goes after the hits already there, and with the
// buffer full the farthest hit falls out.
void InsertHit(RaycastHit* results, int size, int& count, const RaycastHit& hit) {
    // With size 3 and distances 1, 4, 6, a new hit at 3 walks from position 3 down to 1; 4 shifts
    // to the last slot, 6 is lost and 1, 3, 4 remain.
    int position = count;
    while (position > 0 && results[position - 1].Distance > hit.Distance) {
        --position;
    }
    if (position >= size) {
        return;
    }
    int last = std::min(count, size - 1);
    // Runs from the back so that each entry is copied before it is overwritten.
    for (int i = last; i > position; --i) {
        results[i] = results[i - 1];
    }
    results[position] = hit;
    count = std::min(count + 1, size);
}

} // namespace

PhysicsWorld::PhysicsWorld() {
    m_colliders.reserve(256);
}

PhysicsWorld& PhysicsWorld::Get() {
    return Of(Engine::Require());
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    // The world is created on first use and belongs to the engine's services.
    return engine.Services().GetOrCreate<PhysicsWorld>();
}

void PhysicsWorld::Register(Collider* collider) {
    m_colliders.push_back(collider);
}

void PhysicsWorld::Unregister(Collider* collider) {
    // The list does not own colliders, so one must be removed before it is destroyed. Erasing
    // keeps the order of the rest, which decides ties.
    std::erase(m_colliders, collider);
}

int PhysicsWorld::Cast(Vector3 origin, Vector3 direction, float radius, RaycastHit* results, int size,
                       float maxDistance, int layerMask, TriggerInteraction triggers) const {
    if (results == nullptr || size <= 0 || direction.SqrMagnitude() == 0.0f) {
        return 0;
    }
    int count = 0;
    for (const Collider* collider : m_colliders) {
        if (!collider->IsQueryable(layerMask, triggers)) {
            continue;
        }
        RaycastHit hit;
        if (collider->Cast(origin, direction, radius, maxDistance, hit)) {
            InsertHit(results, size, count, hit);
        }
    }
    return count;
}

int PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, Collider** results,
                             int size, int layerMask, TriggerInteraction triggers) const {
    if (results == nullptr || size <= 0) {
        return 0;
    }
    OrientedBox box{center, orientation.Normalized(), halfExtents};
    int count = 0;
    for (Collider* collider : m_colliders) {
        if (count >= size) {
            break;
        }
        if (collider->IsQueryable(layerMask, triggers) && collider->OverlapsBox(box)) {
            results[count++] = collider;
        }
    }
    return count;
}

} // namespace platform
