#pragma once

#include "platform/math/Vector3.h"

namespace platform {

class Collider;
class Transform;

// One hit of a query. The collider pointer is for use within the frame of the query.
struct RaycastHit {
    platform::Collider* Collider = nullptr;
    // For sphere casts: the contact point on the collider's surface.
    Vector3 Point;
    Vector3 Normal;
    float Distance = 0.0f;

    Transform* GetTransform() const;
};

// Whether a query reports trigger colliders.
enum class TriggerInteraction { Collide, Ignore };

} // namespace platform
