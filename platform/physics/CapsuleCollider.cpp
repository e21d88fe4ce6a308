/*
 * Describes a capsule by local radius, height and axis, and converts it to a world segment with a
 * radius for the physics queries. WorldCapsule does the conversion afresh on each call, and
 * bounds, overlaps and casts all start from its result. Accessors fit to the mesh before touching
 * a field.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/physics/Intersection.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

float CapsuleCollider::Radius() const {
    EnsureFitted();
    return m_radius;
}

void CapsuleCollider::SetRadius(float radius) {
    // Without this, the first later read would run the fit and overwrite the radius set here.
    EnsureFitted();
    m_radius = radius;
}

float CapsuleCollider::Height() const {
    EnsureFitted();
    return m_height;
}

void CapsuleCollider::SetHeight(float height) {
    EnsureFitted();
    m_height = height;
}

CapsuleDirection CapsuleCollider::Direction() const {
    EnsureFitted();
    return m_direction;
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    EnsureFitted();
    m_direction = direction;
}

void CapsuleCollider::FitTo(const std::shared_ptr<Mesh>& mesh) {
    const Bounds& bounds = mesh->GetBounds();
    m_center = bounds.center;
    m_direction = CapsuleDirection::Y;
    m_radius = std::max(bounds.extents.x, bounds.extents.z);
    m_height = bounds.Size().y;
}

Capsule CapsuleCollider::WorldCapsule() const {
    EnsureFitted();
    const Transform& t = *GetTransform();
    Vector3 scale = t.LossyScale();
    // The enum values double as vector indices, so their numbering must stay X, Y, Z from 0.
    int axis = static_cast<int>(m_direction);
    Vector3 localAxis;
    localAxis[axis] = 1.0f;
    float axisScale = std::fabs(scale[axis]);
    // The cross-section stays round, so the larger of the two sideways scales wins.
    float radiusScale = std::max(std::fabs(scale[(axis + 1) % 3]), std::fabs(scale[(axis + 2) % 3]));
    float radius = std::fabs(m_radius) * radiusScale;
    float halfHeight = std::max(m_height, 2.0f * m_radius) * 0.5f * axisScale;
    // The caps take one radius from each end. Radius 0.5 and height 2 at scale 1 give 1 - 0.5 =
    // 0.5, so the ends lie 0.5 either side of the center. Doubling only the sideways scale makes
    // the radius 1 and the segment 0, a sphere.
    float halfSegment = std::max(0.0f, halfHeight - radius);
    Vector3 center = t.TransformPoint(m_center);
    Vector3 worldAxis = t.Rotation() * localAxis;
    return Capsule{center - worldAxis * halfSegment, center + worldAxis * halfSegment, radius};
}

Bounds CapsuleCollider::WorldBounds() const {
    Capsule capsule = WorldCapsule();
    Vector3 reach = Vector3::One() * capsule.Radius;
    return Bounds::FromMinMax(Vector3::Min(capsule.A, capsule.B) - reach,
                              Vector3::Max(capsule.A, capsule.B) + reach);
}

bool CapsuleCollider::OverlapsBox(const OrientedBox& box) const {
    return Intersection::BoxCapsule(box, WorldCapsule());
}

bool CapsuleCollider::OverlapsSphere(const Sphere& sphere) const {
    Capsule capsule = WorldCapsule();
    // Shapes that just touch count as overlapping; comparing squares avoids a root.
    float reach = capsule.Radius + sphere.Radius;
    return Intersection::SqrDistancePointSegment(sphere.Center, capsule.A, capsule.B) <= reach * reach;
}

bool CapsuleCollider::CastShape(Vector3 origin, Vector3 direction, float radius, float maxDistance,
                                CastResult& result) const {
    Capsule grown = WorldCapsule();
    // A sphere meets the capsule exactly when its center comes within the summed radii, so the
    // sweep becomes a ray against a thicker capsule.
    grown.Radius += radius;
    return Intersection::RayCapsule(origin, direction, grown, maxDistance, result);
}

} // namespace platform
