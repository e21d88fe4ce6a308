/*
 * Places a local sphere in world space and answers queries with it. WorldSphere is the common
 * step: it settles the fit, then applies the object's transform, so bounds, overlaps and casts
 * agree on one shape.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/Intersection.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

float SphereCollider::Radius() const {
    EnsureFitted();
    return m_radius;
}

void SphereCollider::SetRadius(float radius) {
    EnsureFitted();
    m_radius = radius;
}

void SphereCollider::FitTo(const std::shared_ptr<Mesh>& mesh) {
    const Bounds& bounds = mesh->GetBounds();
    m_center = bounds.center;
    // Takes the largest half-extent, so a mesh with extents (1, 2, 1) gets radius 2.
    m_radius = std::max({bounds.extents.x, bounds.extents.y, bounds.extents.z});
}

Sphere SphereCollider::WorldSphere() const {
    EnsureFitted();
    const Transform& t = *GetTransform();
    Vector3 scale = t.LossyScale();
    // A sphere cannot stretch per axis, so the largest scale counts, with signs dropped for
    // mirrored objects: radius 0.5 at scale (2, -3, 1) becomes 1.5.
    float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return Sphere{t.TransformPoint(m_center), std::fabs(m_radius) * largest};
}

Bounds SphereCollider::WorldBounds() const {
    Sphere sphere = WorldSphere();
    // Bounds takes the full size, hence the diameter.
    return Bounds(sphere.Center, Vector3::One() * (2.0f * sphere.Radius));
}

bool SphereCollider::OverlapsBox(const OrientedBox& box) const {
    return Intersection::BoxSphere(box, WorldSphere());
}

bool SphereCollider::OverlapsSphere(const Sphere& sphere) const {
    Sphere own = WorldSphere();
    float reach = own.Radius + sphere.Radius;
    return (own.Center - sphere.Center).SqrMagnitude() <= reach * reach;
}

bool SphereCollider::CastShape(Vector3 origin, Vector3 direction, float radius, float maxDistance,
                               CastResult& result) const {
    Sphere grown = WorldSphere();
    // Sweeping a sphere against a sphere equals casting a ray against one with the summed radius.
    grown.Radius += radius;
    return Intersection::RaySphere(origin, direction, grown, maxDistance, result);
}

} // namespace platform
