#pragma once

#include "platform/physics/Shapes.h"

namespace platform::Intersection {

// Ray tests take a unit direction and report the first entry at a distance in [0, maxDistance]. A ray that
// starts inside a solid shape does not hit it. Triangles are two-sided; their normal faces the ray.
bool RaySphere(Vector3 origin, Vector3 direction, const Sphere& sphere, float maxDistance,
               CastResult& result);
bool RayCapsule(Vector3 origin, Vector3 direction, const Capsule& capsule, float maxDistance,
                CastResult& result);
bool RayBox(Vector3 origin, Vector3 direction, const OrientedBox& box, float maxDistance, CastResult& result);
bool RayTriangle(Vector3 origin, Vector3 direction, const Triangle& triangle, float maxDistance,
                 CastResult& result);

// Sphere sweeps: the ray test against the shape grown by `radius`. The caller handles a sphere that already
// overlaps the shape at the start (see the Overlap tests below).
bool SweepSphereBox(Vector3 origin, Vector3 direction, float radius, const OrientedBox& box,
                    float maxDistance, CastResult& result);
bool SweepSphereTriangle(Vector3 origin, Vector3 direction, float radius, const Triangle& triangle,
                         float maxDistance, CastResult& result);

// Solid overlap; touching counts.
bool PointInBox(Vector3 point, const OrientedBox& box);
float SqrDistancePointBox(Vector3 point, const OrientedBox& box);
float SqrDistancePointSegment(Vector3 point, Vector3 a, Vector3 b);
float SqrDistancePointTriangle(Vector3 point, const Triangle& triangle);
bool BoxBox(const OrientedBox& a, const OrientedBox& b);
bool BoxSphere(const OrientedBox& box, const Sphere& sphere);
bool BoxCapsule(const OrientedBox& box, const Capsule& capsule);
bool BoxTriangle(const OrientedBox& box, const Triangle& triangle);

} // namespace platform::Intersection
