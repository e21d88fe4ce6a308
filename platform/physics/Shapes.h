#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

// World-space query shapes. A capsule is the set of points within Radius of the segment A-B.
struct OrientedBox {
    Vector3 Center;
    Quaternion Rotation;
    Vector3 HalfExtents;
};

struct Sphere {
    Vector3 Center;
    float Radius = 0.0f;
};

struct Capsule {
    Vector3 A;
    Vector3 B;
    float Radius = 0.0f;
};

struct Triangle {
    Vector3 A;
    Vector3 B;
    Vector3 C;
};

// Where a cast first touches a shape: distance along the (unit) direction and the surface normal there.
struct CastResult {
    float Distance = 0.0f;
    Vector3 Normal;
};

} // namespace platform
