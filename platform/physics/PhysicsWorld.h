#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

#include <vector>

namespace platform {

class Collider;
class Engine;

// The colliders of one Engine in creation order, and the queries over them. Brute force: every query tests
// every collider. Queries write into the caller's buffers and allocate nothing.
class PhysicsWorld {
public:
    PhysicsWorld();

    static PhysicsWorld& Get();
    static PhysicsWorld& Of(Engine& engine);

    void Register(Collider* collider);
    void Unregister(Collider* collider);
    const std::vector<Collider*>& Colliders() const { return m_colliders; }

    Vector3 Gravity() const { return m_gravity; }
    void SetGravity(Vector3 gravity) { m_gravity = gravity; }

    // Hits in ascending distance, ties in collider creation order; when the buffer is full the farthest hits
    // are dropped. Returns the number written.
    int Cast(Vector3 origin, Vector3 direction, float radius, RaycastHit* results, int size,
             float maxDistance, int layerMask, TriggerInteraction triggers) const;
    int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, Collider** results, int size,
                   int layerMask, TriggerInteraction triggers) const;

private:
    std::vector<Collider*> m_colliders;
    Vector3 m_gravity{0.0f, -9.81f, 0.0f};
};

} // namespace platform
