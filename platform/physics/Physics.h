#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/LayerMask.h"

namespace platform {

class Collider;

// Queries over the current engine's colliders. Ray casts report triggers unless told otherwise; box overlaps
// and sphere casts ignore them unless told otherwise. Buffers are filled in ascending distance with ties in
// collider creation order; hits beyond the buffer size are dropped.
class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~LayerMask::Bit(kIgnoreRaycastLayer);
    static constexpr int kAllLayers = -1;

    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = kDefaultRaycastLayers,
                        TriggerInteraction triggers = TriggerInteraction::Collide);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                        int layerMask = kDefaultRaycastLayers,
                        TriggerInteraction triggers = TriggerInteraction::Collide);
    static int RaycastNonAlloc(const Ray& ray, RaycastHit* results, int size,
                               float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                               TriggerInteraction triggers = TriggerInteraction::Collide);

    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                           int layerMask = kDefaultRaycastLayers,
                           TriggerInteraction triggers = TriggerInteraction::Ignore);
    static int SphereCastNonAlloc(const Ray& ray, float radius, RaycastHit* results, int size,
                                  float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                                  TriggerInteraction triggers = TriggerInteraction::Ignore);

    // Colliders overlapping the oriented box, in creation order.
    static int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, Collider** results, int size,
                                  Quaternion orientation = Quaternion::Identity(), int layerMask = kAllLayers,
                                  TriggerInteraction triggers = TriggerInteraction::Ignore);

    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);
};

} // namespace platform
