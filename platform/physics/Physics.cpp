/*
 * Forwards static query and gravity calls to the PhysicsWorld of the current engine, looked up
 * anew on each call so no state is kept here. Ray casts and sphere casts share one path,
 * PhysicsWorld::Cast, where a ray is a sphere of radius 0.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace platform {

// A buffer of one is enough for the nearest hit, because Cast drops the farthest when the buffer
// is full. On a miss the function returns false and hit keeps its old contents.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      TriggerInteraction triggers) {
    return PhysicsWorld::Get().Cast(ray.origin, ray.direction, 0.0f, &hit, 1, maxDistance, layerMask,
                                    triggers) > 0;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, TriggerInteraction triggers) {
    // Receives the hit and is thrown away; Cast needs a buffer and returns 0 when given null.
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask, triggers);
}

// Returns how many entries were written, between 0 and size; entries past that count are left
// untouched.
int Physics::RaycastNonAlloc(const Ray& ray, RaycastHit* results, int size, float maxDistance, int layerMask,
                             TriggerInteraction triggers) {
    return PhysicsWorld::Get().Cast(ray.origin, ray.direction, 0.0f, results, size, maxDistance, layerMask,
                                    triggers);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         TriggerInteraction triggers) {
    return PhysicsWorld::Get().Cast(ray.origin, ray.direction, radius, &hit, 1, maxDistance, layerMask,
                                    triggers) > 0;
}

int Physics::SphereCastNonAlloc(const Ray& ray, float radius, RaycastHit* results, int size,
                                float maxDistance, int layerMask, TriggerInteraction triggers) {
    return PhysicsWorld::Get().Cast(ray.origin, ray.direction, radius, results, size, maxDistance, layerMask,
                                    triggers);
}

int Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, Collider** results, int size,
                                Quaternion orientation, int layerMask, TriggerInteraction triggers) {
    return PhysicsWorld::Get().OverlapBox(center, halfExtents, orientation, results, size, layerMask,
                                          triggers);
}

Vector3 Physics::Gravity() {
    return PhysicsWorld::Get().Gravity();
}

void Physics::SetGravity(Vector3 gravity) {
    PhysicsWorld::Get().SetGravity(gravity);
}

} // namespace platform
