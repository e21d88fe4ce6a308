/*
 * Supports visibility tests with three steps: fit a box around a transformed box, extract six
 * planes from a view-projection matrix, and test a box against them. The box and the planes must
 * be in the same space for the test to mean anything.
 */
#include "platform/render/BoundsUtility.h"

#include <cmath>

namespace platform {

Bounds BoundsUtility::Transform(const Bounds& local, const Matrix4x4& matrix) {
    Bounds result;
    result.center = matrix.MultiplyPoint3x4(local.center);
    for (int row = 0; row < 3; ++row) {
        float extent = 0.0f;
        for (int col = 0; col < 3; ++col) {
            // Absolute values add up the farthest reach of any corner without visiting all eight.
            // A 45 degree turn about z takes half-extents (1, 1, 1) to about 1.41 on x and y.
            extent += std::fabs(matrix.At(row, col)) * local.extents[col];
        }
        result.extents[row] = extent;
    }
    return result;
}

FrustumPlanes BoundsUtility::PlanesFromMatrix(const Matrix4x4& viewProjection) {
    const Vector4 r0 = viewProjection.GetRow(0);
    const Vector4 r1 = viewProjection.GetRow(1);
    const Vector4 r2 = viewProjection.GetRow(2);
    const Vector4 r3 = viewProjection.GetRow(3);
    // A visible point satisfies -w <= x <= w in clip space, and likewise for y and z. Each
    // inequality, written as a sum or difference of rows, is one plane.
    const Vector4 sources[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    FrustumPlanes planes;
    for (int i = 0; i < 6; ++i) {
        const Vector4& v = sources[i];
        const Vector3 normal{v.x, v.y, v.z};
        const float length = normal.Magnitude();
        Plane plane;
        // Scaling normal and distance together makes plane distances true lengths; a zero normal
        // gets a fallback to avoid dividing by zero.
        plane.normal = length > 0.0f ? normal / length : Vector3::Up();
        plane.distance = length > 0.0f ? v.w / length : 0.0f;
        planes[static_cast<size_t>(i)] = plane;
    }
    return planes;
}

bool BoundsUtility::TestPlanesAabb(const FrustumPlanes& planes, const Bounds& bounds) {
    for (const Plane& plane : planes) {
        const Vector3& n = plane.normal;
        // The corner farthest along the normal. If even this one is behind the plane, the whole
        // box is.
        const Vector3 corner{bounds.center.x + (n.x >= 0.0f ? bounds.extents.x : -bounds.extents.x),
                             bounds.center.y + (n.y >= 0.0f ? bounds.extents.y : -bounds.extents.y),
                             bounds.center.z + (n.z >= 0.0f ? bounds.extents.z : -bounds.extents.z)};
        if (plane.GetDistanceToPoint(corner) < 0.0f) {
            return false;
        }
    }
    return true;
}

} // namespace platform
