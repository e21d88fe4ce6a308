/*
 * Answers ray, sweep, distance and overlap questions about spheres, capsules, oriented boxes and
 * triangles, keeping no state between calls. Rays and points tested against a box move into its
 * own frame, where its faces are axis-aligned, and normals are rotated back. Sweeping a sphere
 * becomes casting a ray at the shape grown by the radius, with Keep holding the nearest entry
 * among the grown parts. Overlaps compare squared distances or look for a separating axis. Ray
 * directions must have unit length, since hit distances are ray parameters and the sphere and
 * capsule formulas assume it.
 */
#include "platform/physics/Intersection.h"

#include <algorithm>
#include <cmath>

namespace platform::Intersection {
namespace {

// Compared with a direction component in the slab test, but with squared-length terms in
// RayCapsule.
constexpr float kParallel = 1e-8f;

// Only rotates and shifts, without scaling, so distances along a ray are the same in both frames.
Vector3 ToLocal(const OrientedBox& box, Vector3 p) {
    return Quaternion::Inverse(box.Rotation) * (p - box.Center);
}
Vector3 ToLocalDirection(const OrientedBox& box, Vector3 d) {
    return Quaternion::Inverse(box.Rotation) * d;
}

// Accepts a candidate hit only if it is in range and strictly nearer than the one held, so on a
// tie the first tested wins. The caller must start with found set to false; until then the
// distance in result is not read.
bool Keep(float t, Vector3 normal, float maxDistance, CastResult& result, bool& found) {
    if (t < 0.0f || t > maxDistance || (found && t >= result.Distance)) {
        return false;
    }
    result.Distance = t;
    result.Normal = normal;
    found = true;
    return true;
}

// Slab test against an axis-aligned box around the origin; the origin must lie outside.
bool RayLocalBox(Vector3 o, Vector3 d, Vector3 h, float& tEnter, int& axisEnter) {
    float tNear = -Mathf::Infinity;
    float tFar = Mathf::Infinity;
    axisEnter = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
        // the slab, otherwise the slab sets no limit. This also avoids dividing by almost zero.
        if (std::fabs(d[axis]) < kParallel) {
            if (o[axis] < -h[axis] || o[axis] > h[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (-h[axis] - o[axis]) / d[axis];
        float t1 = (h[axis] - o[axis]) / d[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        // The ray is inside the box once it has entered the last slab, so the latest entry wins
        // and names the face hit. From x = -5 along +X with half size 1, entry is at 4 and exit at
        // 6.
        if (t0 > tNear) {
            tNear = t0;
            axisEnter = axis;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) {
            return false;
        }
    }
    // No axis means the direction was near zero on all three; a negative entry means the ray
    // starts inside the box or has it behind.
    if (axisEnter < 0 || tNear < 0.0f) {
        return false;
    }
    tEnter = tNear;
    return true;
}

// The face entered looks against the ray, so moving toward +X gives a normal of -X.
Vector3 AxisNormal(int axis, float directionComponent) {
    Vector3 n;
    n[axis] = directionComponent > 0.0f ? -1.0f : 1.0f;
    return n;
}

// Solves t * t + 2 * b * t + cc = 0 for the nearer root. With the center 5 ahead and radius 1, b =
// -5, cc = 24 and h = 1, so t = 5 - 1 = 4.
bool RaySphereRaw(Vector3 o, Vector3 d, Vector3 c, float r, float& t) {
    Vector3 oc = o - c;
    float b = Vector3::Dot(oc, d);
    float cc = oc.SqrMagnitude() - r * r;
    // A start inside or on the sphere is a miss, which also rules out a negative root below.
    if (cc <= 0.0f) {
        return false;
    }
    float h = b * b - cc;
    // Positive b means the ray is heading away from the center; negative h means its line passes
    // outside.
    if (b > 0.0f || h < 0.0f) {
        return false;
    }
    t = -b - std::sqrt(h);
    return true;
}

// Projects both point sets on the axis and reports whether the two intervals leave a gap. The axis
// need not be unit length, as both sides scale alike.
bool Separated(const Vector3* a, int countA, const Vector3* b, int countB, Vector3 axis) {
    // The cross product of parallel edges is almost zero and can prove nothing, so it must not
    // count as separating.
    if (axis.SqrMagnitude() < 1e-10f) {
        return false;
    }
    float minA = Mathf::Infinity, maxA = -Mathf::Infinity, minB = Mathf::Infinity, maxB = -Mathf::Infinity;
    for (int i = 0; i < countA; ++i) {
        float p = Vector3::Dot(a[i], axis);
        minA = std::min(minA, p);
        maxA = std::max(maxA, p);
    }
    for (int i = 0; i < countB; ++i) {
        float p = Vector3::Dot(b[i], axis);
        minB = std::min(minB, p);
        maxB = std::max(maxB, p);
    }
    // Gaps within rounding error count as contact: with projections up to 1, a gap of 0.0000005
    // does not separate.
    float slack = 1e-6f * std::max({1.0f, std::fabs(maxA), std::fabs(maxB)});
    return maxA < minB - slack || maxB < minA - slack;
}

void BoxCorners(const OrientedBox& box, Vector3* out) {
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the sign on each axis, so 0 to 7 visits each corner once.
        Vector3 local{(i & 1) ? box.HalfExtents.x : -box.HalfExtents.x,
                      (i & 2) ? box.HalfExtents.y : -box.HalfExtents.y,
                      (i & 4) ? box.HalfExtents.z : -box.HalfExtents.z};
        out[i] = box.Center + box.Rotation * local;
    }
}

void BoxAxes(const OrientedBox& box, Vector3* out) {
    out[0] = box.Rotation * Vector3::Right();
    out[1] = box.Rotation * Vector3::Up();
    out[2] = box.Rotation * Vector3::Forward();
}

// Corners of a local box around the origin.
void LocalCorners(Vector3 h, Vector3* out) {
    for (int i = 0; i < 8; ++i) {
        out[i] = {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    }
}

} // namespace

bool RaySphere(Vector3 origin, Vector3 direction, const Sphere& sphere, float maxDistance,
               CastResult& result) {
    float t = 0.0f;
    if (!RaySphereRaw(origin, direction, sphere.Center, sphere.Radius, t) || t > maxDistance) {
        return false;
    }
    result.Distance = t;
    result.Normal = (origin + direction * t - sphere.Center).Normalized();
    return true;
}

bool RayCapsule(Vector3 origin, Vector3 direction, const Capsule& capsule, float maxDistance,
                CastResult& result) {
    const float r = capsule.Radius;
    // A start inside must be rejected for the whole capsule here, since a ray inside the cylinder
    // could still enter a cap's sphere and report a false hit.
    if (SqrDistancePointSegment(origin, capsule.A, capsule.B) <= r * r) {
        return false;
    }
    bool found = false;
    Vector3 axis = capsule.B - capsule.A;
    float axisLength2 = axis.SqrMagnitude();
    if (axisLength2 > kParallel) {
        // Infinite cylinder, then keep the hit only between the two cap centres.
        Vector3 oa = origin - capsule.A;
        float bard = Vector3::Dot(axis, direction);
        float baoa = Vector3::Dot(axis, oa);
        // The quadratic is multiplied through by the squared axis length to avoid normalizing the
        // axis. For a segment from (0,0,0) to (0,2,0), radius 1 and a ray from (-5,1,0) along +X,
        // a = 4, b = -20, c = 96 and h = 16, so t = (20 - 4) / 4 = 4.
        float a = axisLength2 - bard * bard;
        float b = axisLength2 * Vector3::Dot(direction, oa) - baoa * bard;
        float c = axisLength2 * oa.SqrMagnitude() - baoa * baoa - r * r * axisLength2;
        float h = b * b - a * c;
        // When a is near zero the ray runs along the axis and can enter only through a cap.
        if (a > kParallel && h >= 0.0f) {
            float t = (-b - std::sqrt(h)) / a;
            float y = baoa + t * bard;
            // The position along the axis is scaled by the same factor: in the example above y = 2
            // out of 4, halfway between the cap centers.
            if (y > 0.0f && y < axisLength2) {
                Vector3 p = origin + direction * t;
                Vector3 onAxis = capsule.A + axis * (y / axisLength2);
                Keep(t, (p - onAxis).Normalized(), maxDistance, result, found);
            }
        }
    }
    // Whole spheres will do for the caps: the half buried in the cylinder is reached after the
    // cylinder's wall, so Keep drops it.
    for (Vector3 cap : {capsule.A, capsule.B}) {
        float t = 0.0f;
        if (RaySphereRaw(origin, direction, cap, r, t)) {
            Keep(t, (origin + direction * t - cap).Normalized(), maxDistance, result, found);
        }
    }
    return found;
}

bool RayBox(Vector3 origin, Vector3 direction, const OrientedBox& box, float maxDistance,
            CastResult& result) {
    Vector3 o = ToLocal(box, origin);
    Vector3 d = ToLocalDirection(box, direction);
    float t = 0.0f;
    int axis = -1;
    if (!RayLocalBox(o, d, box.HalfExtents, t, axis) || t > maxDistance) {
        return false;
    }
    // The distance needs no conversion back to world space; only the normal does.
    result.Distance = t;
    result.Normal = box.Rotation * AxisNormal(axis, d[axis]);
    return true;
}

bool RayTriangle(Vector3 origin, Vector3 direction, const Triangle& tri, float maxDistance,
                 CastResult& result) {
    Vector3 e1 = tri.B - tri.A;
    Vector3 e2 = tri.C - tri.A;
    Vector3 p = Vector3::Cross(direction, e2);
    float det = Vector3::Dot(e1, p);
    // The determinant vanishes when the ray is parallel to the plane or the triangle has no area.
    // Its sign is not checked, so both sides can be hit.
    if (std::fabs(det) < 1e-12f) {
        return false;
    }
    float inv = 1.0f / det;
    Vector3 s = origin - tri.A;
    float u = Vector3::Dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) {
        return false;
    }
    Vector3 q = Vector3::Cross(s, e1);
    float v = Vector3::Dot(direction, q) * inv;
    // With u and v as the weights of B and C, a sum above 1 puts the point beyond the edge
    // opposite A.
    if (v < 0.0f || u + v > 1.0f) {
        return false;
    }
    float t = Vector3::Dot(e2, q) * inv;
    if (t < 0.0f || t > maxDistance) {
        return false;
    }
    Vector3 n = Vector3::Cross(e1, e2).Normalized();
    result.Distance = t;
    // Flipped when needed so that the normal faces back along the ray whatever the winding.
    result.Normal = Vector3::Dot(n, direction) > 0.0f ? -n : n;
    return true;
}

// The box grown by a sphere is the union of three boxes each grown along one axis and the twelve edges as
// capsules (which also cover the rounded corners); the first entry into the union is the first of the parts.
bool SweepSphereBox(Vector3 origin, Vector3 direction, float radius, const OrientedBox& box,
                    float maxDistance, CastResult& result) {
    if (radius <= 0.0f) {
        return RayBox(origin, direction, box, maxDistance, result);
    }
    Vector3 o = ToLocal(box, origin);
    Vector3 d = ToLocalDirection(box, direction);
    Vector3 h = box.HalfExtents;
    bool found = false;
    // Gathered apart from the output because its normal is still in the box's frame.
    CastResult local;
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 grown = h;
        // Only one axis grows at a time. Growing all three together would leave square corners
        // that the sphere never reaches.
        grown[axis] += radius;
        float t = 0.0f;
        int entered = -1;
        if (RayLocalBox(o, d, grown, t, entered)) {
            Keep(t, AxisNormal(entered, d[entered]), maxDistance, local, found);
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        // The four edges parallel to this axis sit at the sign combinations of the other two, so
        // three axes give all twelve.
        int u = (axis + 1) % 3;
        int v = (axis + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            Vector3 a;
            a[u] = (corner & 1) ? h[u] : -h[u];
            a[v] = (corner & 2) ? h[v] : -h[v];
            Vector3 b = a;
            a[axis] = -h[axis];
            b[axis] = h[axis];
            CastResult edge;
            if (RayCapsule(o, d, Capsule{a, b, radius}, maxDistance, edge)) {
                Keep(edge.Distance, edge.Normal, maxDistance, local, found);
            }
        }
    }
    if (!found) {
        return false;
    }
    result.Distance = local.Distance;
    result.Normal = box.Rotation * local.Normal;
    return true;
}

bool SweepSphereTriangle(Vector3 origin, Vector3 direction, float radius, const Triangle& tri,
                         float maxDistance, CastResult& result) {
    if (radius <= 0.0f) {
        return RayTriangle(origin, direction, tri, maxDistance, result);
    }
    bool found = false;
    Vector3 n = Vector3::Cross(tri.B - tri.A, tri.C - tri.A).Normalized();
    for (float side : {1.0f, -1.0f}) {
        // The sphere first touches a face when its center is one radius from the plane, hence a
        // copy of the triangle on either side. The edge capsules below cover contact with the rim
        // and corners.
        Vector3 offset = n * (radius * side);
        CastResult face;
        if (RayTriangle(origin, direction, Triangle{tri.A + offset, tri.B + offset, tri.C + offset},
                        maxDistance, face)) {
            Keep(face.Distance, face.Normal, maxDistance, result, found);
        }
    }
    const Vector3 corners[3] = {tri.A, tri.B, tri.C};
    for (int i = 0; i < 3; ++i) {
        CastResult edge;
        if (RayCapsule(origin, direction, Capsule{corners[i], corners[(i + 1) % 3], radius}, maxDistance,
                       edge)) {
            Keep(edge.Distance, edge.Normal, maxDistance, result, found);
        }
    }
    return found;
}

bool PointInBox(Vector3 point, const OrientedBox& box) {
    Vector3 p = ToLocal(box, point);
    Vector3 h = box.HalfExtents;
    return std::fabs(p.x) <= h.x && std::fabs(p.y) <= h.y && std::fabs(p.z) <= h.z;
}

float SqrDistancePointBox(Vector3 point, const OrientedBox& box) {
    Vector3 p = ToLocal(box, point);
    Vector3 h = box.HalfExtents;
    // Clamping gives the nearest point of the box; a point inside clamps to itself, so its
    // distance is 0.
    Vector3 clamped{Mathf::Clamp(p.x, -h.x, h.x), Mathf::Clamp(p.y, -h.y, h.y), Mathf::Clamp(p.z, -h.z, h.z)};
    return (p - clamped).SqrMagnitude();
}

float SqrDistancePointSegment(Vector3 point, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float length2 = ab.SqrMagnitude();
    // A segment of zero length is treated as the point a, which avoids dividing by zero.
    float t = length2 > 0.0f ? Mathf::Clamp01(Vector3::Dot(point - a, ab) / length2) : 0.0f;
    return (point - (a + ab * t)).SqrMagnitude();
}

// Closest point by Voronoi regions of the triangle.
float SqrDistancePointTriangle(Vector3 p, const Triangle& tri) {
    Vector3 a = tri.A, b = tri.B, c = tri.C;
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    // Behind a along both edges, so the corner itself is nearest. The corners b and c get the same
    // kind of test below.
    if (d1 <= 0.0f && d2 <= 0.0f) {
        return ap.SqrMagnitude();
    }
    Vector3 bp = p - b;
    float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) {
        return bp.SqrMagnitude();
    }
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        // The fraction is the projection on ab: with an edge of length 4 and p one unit along it,
        // d1 = 4 and d3 = -12, giving 4 / 16 = 0.25.
        return (p - (a + ab * (d1 / (d1 - d3)))).SqrMagnitude();
    }
    Vector3 cp = p - c;
    float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) {
        return cp.SqrMagnitude();
    }
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        return (p - (a + ac * (d2 / (d2 - d6)))).SqrMagnitude();
    }
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        // The two differences measure how far p lies from b and from c along the edge bc.
        return (p - (b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6))))).SqrMagnitude();
    }
    // With every corner and edge ruled out, p projects inside the face, and va, vb and vc become
    // its corner weights once divided by their sum.
    float denom = 1.0f / (va + vb + vc);
    Vector3 closest = a + ab * (vb * denom) + ac * (vc * denom);
    return (p - closest).SqrMagnitude();
}

bool BoxBox(const OrientedBox& a, const OrientedBox& b) {
    Vector3 cornersA[8], cornersB[8], axesA[3], axesB[3];
    BoxCorners(a, cornersA);
    BoxCorners(b, cornersB);
    BoxAxes(a, axesA);
    BoxAxes(b, axesB);
    // Two boxes are apart only if one of 15 axes separates them: three face normals from each,
    // then nine cross products of their edges for edge-to-edge gaps.
    for (int i = 0; i < 3; ++i) {
        if (Separated(cornersA, 8, cornersB, 8, axesA[i]) || Separated(cornersA, 8, cornersB, 8, axesB[i])) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (Separated(cornersA, 8, cornersB, 8, Vector3::Cross(axesA[i], axesB[j]))) {
                return false;
            }
        }
    }
    return true;
}

bool BoxSphere(const OrientedBox& box, const Sphere& sphere) {
    return SqrDistancePointBox(sphere.Center, box) <= sphere.Radius * sphere.Radius;
}

// The distance from a point moving along the segment to a convex box is convex in the segment parameter, so a
// ternary search finds its minimum.
bool BoxCapsule(const OrientedBox& box, const Capsule& capsule) {
    float lo = 0.0f;
    float hi = 1.0f;
    auto distance = [&](float t) {
        return SqrDistancePointBox(Vector3::LerpUnclamped(capsule.A, capsule.B, t), box);
    };
    // Each round drops a third of the interval, leaving about 3e-11 of it after 60 in exact
    // arithmetic.
    for (int i = 0; i < 60; ++i) {
        float m1 = lo + (hi - lo) / 3.0f;
        float m2 = hi - (hi - lo) / 3.0f;
        if (distance(m1) <= distance(m2)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    // The ends are measured directly because the search only closes in on them.
    float best = std::min({distance(0.0f), distance(1.0f), distance((lo + hi) * 0.5f)});
    return best <= capsule.Radius * capsule.Radius;
}

bool BoxTriangle(const OrientedBox& box, const Triangle& triangle) {
    Vector3 corners[8];
    LocalCorners(box.HalfExtents, corners);
    // In the box's frame its face normals are simply the coordinate axes.
    const Vector3 tri[3] = {ToLocal(box, triangle.A), ToLocal(box, triangle.B), ToLocal(box, triangle.C)};
    const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    const Vector3 edges[3] = {tri[1] - tri[0], tri[2] - tri[1], tri[0] - tri[2]};
    for (Vector3 axis : axes) {
        if (Separated(corners, 8, tri, 3, axis)) {
            return false;
        }
    }
    // Two edges crossed give the triangle's normal, the axis that catches a box lying wholly to
    // one side of its plane.
    if (Separated(corners, 8, tri, 3, Vector3::Cross(edges[0], edges[1]))) {
        return false;
    }
    // The last nine axes catch gaps between a box edge and a triangle edge, which no face normal
    // reveals.
    for (Vector3 axis : axes) {
        for (Vector3 edge : edges) {
            if (Separated(corners, 8, tri, 3, Vector3::Cross(axis, edge))) {
                return false;
            }
        }
    }
    return true;
}

} // namespace platform::Intersection
