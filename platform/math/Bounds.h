/*
 * Stores a box as its center and half size, and derives the corners from these whenever they are
 * needed. Changes given as corners go through SetMinMax, which converts them back, and the
 * containment, overlap, distance and ray queries work on Min() and Max(). The queries expect
 * non-negative extents.
 */
#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

#include <cmath>

namespace platform {

// Axis-aligned box. The constructor takes the full size; `extents` is half of it.
struct Bounds {
    Vector3 center;
    // A negative component puts Min() above Max() on that axis, and Contains then rejects every
    // point.
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

    static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) {
        Bounds b;
        b.SetMinMax(min, max);
        return b;
    }

    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr void SetSize(Vector3 size) { extents = size * 0.5f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    constexpr void SetMinMax(Vector3 min, Vector3 max) {
        // Extents come first because center is built from them: min (0, 0, 0) and max (4, 2, 2)
        // give extents and center (2, 1, 1).
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    constexpr void Encapsulate(Vector3 point) {
        // The current box is part of the result even at zero size, so start from a box placed on
        // the first point.
        SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
    }
    constexpr void Encapsulate(const Bounds& other) {
        // Two opposite corners are enough, since the box is aligned to the axes.
        Encapsulate(other.center - other.extents);
        Encapsulate(other.center + other.extents);
    }
    // The amount is added to the full size: Expand(2) moves each face out by 1.
    constexpr void Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }
    constexpr void Expand(Vector3 amount) { extents += amount * 0.5f; }

    // Faces count as inside.
    constexpr bool Contains(Vector3 p) const {
        Vector3 lo = Min();
        Vector3 hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Boxes that share a face intersect.
    constexpr bool Intersects(const Bounds& o) const {
        Vector3 lo = Min();
        Vector3 hi = Max();
        Vector3 oLo = o.Min();
        Vector3 oHi = o.Max();
        return lo.x <= oHi.x && hi.x >= oLo.x && lo.y <= oHi.y && hi.y >= oLo.y && lo.z <= oHi.z &&
               hi.z >= oLo.z;
    }
    // Clamps per axis, so a point inside comes back unchanged and its SqrDistance is 0.
    constexpr Vector3 ClosestPoint(Vector3 p) const { return Vector3::Min(Vector3::Max(p, Min()), Max()); }
    constexpr float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }

    bool IntersectRay(const Ray& ray) const {
        float distance = 0.0f;
        return IntersectRay(ray, distance);
    }
    // Slab test. `distance` is where the ray enters the box, 0 when its origin is already inside.
    bool IntersectRay(const Ray& ray, float& distance) const {
        Vector3 lo = Min();
        Vector3 hi = Max();
        // Starting at 0 rules out boxes behind the origin, whose exit lies at a negative value.
        float tNear = 0.0f;
        float tFar = Mathf::Infinity;
        for (int axis = 0; axis < 3; ++axis) {
            float origin = ray.origin[axis];
            float dir = ray.direction[axis];
            // A ray parallel to this pair of faces can't be divided by dir; it misses unless its
            // origin lies between them.
            if (std::fabs(dir) < 1e-12f) {
                if (origin < lo[axis] || origin > hi[axis]) {
                    return false;
                }
                continue;
            }
            float t0 = (lo[axis] - origin) / dir;
            float t1 = (hi[axis] - origin) / dir;
            // With a negative direction the high face is met first, so the two are swapped to keep
            // t0 as the entry.
            if (t0 > t1) {
                float swap = t0;
                t0 = t1;
                t1 = swap;
            }
            // Keeps the latest entry and earliest exit. From the origin along +x, a box from (4,
            // -1, -1) to (6, 1, 1) gives 4 and 6, so distance is 4.
            tNear = Mathf::Max(tNear, t0);
            tFar = Mathf::Min(tFar, t1);
            // Equal values pass, so grazing an edge counts as a hit.
            if (tNear > tFar) {
                return false;
            }
        }
        // Measured in multiples of ray.direction, hence a true length for a unit direction. A miss
        // leaves distance untouched.
        distance = tNear;
        return true;
    }
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}
constexpr bool operator!=(const Bounds& a, const Bounds& b) {
    return !(a == b);
}

} // namespace platform
