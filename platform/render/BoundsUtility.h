#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Plane.h"

#include <array>

namespace platform {

using FrustumPlanes = std::array<Plane, 6>;

class BoundsUtility {
public:
    // The axis-aligned box around a transformed box.
    static Bounds Transform(const Bounds& local, const Matrix4x4& matrix);
    // Left, right, bottom, top, near, far; normals point inwards.
    static FrustumPlanes PlanesFromMatrix(const Matrix4x4& viewProjection);
    // True unless the box lies wholly outside one plane (conservative near corners, like any plane test).
    static bool TestPlanesAabb(const FrustumPlanes& planes, const Bounds& bounds);
};

} // namespace platform
