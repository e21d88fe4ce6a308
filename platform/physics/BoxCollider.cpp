/*
 * Turns a local center and size into an oriented world box and answers the physics queries with
 * it. The box is rebuilt from the transform on each call, so moving the object needs no
 * notification. Every route to the size goes through EnsureFitted first.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/Intersection.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Transform.h"

#include <cmath>

namespace platform {

Vector3 BoxCollider::Size() const {
    EnsureFitted();
    return m_size;
}

void BoxCollider::SetSize(Vector3 size) {
    // Fitting before the write keeps a later first read from replacing the new size with the
    // mesh's.
    EnsureFitted();
    m_size = size;
}

void BoxCollider::FitTo(const std::shared_ptr<Mesh>& mesh) {
    m_center = mesh->GetBounds().center;
    m_size = mesh->GetBounds().Size();
}

OrientedBox BoxCollider::WorldBox() const {
    EnsureFitted();
    const Transform& t = *GetTransform();
    Vector3 scale = t.LossyScale();
    // These are still full sizes, halved on return. The absolute value keeps extents non-negative
    // under a mirroring scale: size 2 at scale -3 gives 6, then 3.
    Vector3 half{std::fabs(m_size.x * scale.x), std::fabs(m_size.y * scale.y), std::fabs(m_size.z * scale.z)};
    return OrientedBox{t.TransformPoint(m_center), t.Rotation(), half * 0.5f};
}

Bounds BoxCollider::WorldBounds() const {
    OrientedBox box = WorldBox();
    Vector3 axes[3] = {box.Rotation * Vector3::Right(), box.Rotation * Vector3::Up(),
                       box.Rotation * Vector3::Forward()};
    Vector3 extents;
    for (int i = 0; i < 3; ++i) {
        // Each box axis adds its share: half extents of 1 turned 45 degrees about Y reach 0.707 +
        // 0.707 = 1.414 along X.
        extents[i] = std::fabs(axes[0][i]) * box.HalfExtents.x + std::fabs(axes[1][i]) * box.HalfExtents.y +
                     std::fabs(axes[2][i]) * box.HalfExtents.z;
    }
    return Bounds(box.Center, extents * 2.0f);
}

bool BoxCollider::OverlapsBox(const OrientedBox& box) const {
    return Intersection::BoxBox(WorldBox(), box);
}

bool BoxCollider::OverlapsSphere(const Sphere& sphere) const {
    return Intersection::BoxSphere(WorldBox(), sphere);
}

bool BoxCollider::CastShape(Vector3 origin, Vector3 direction, float radius, float maxDistance,
                            CastResult& result) const {
    return Intersection::SweepSphereBox(origin, direction, radius, WorldBox(), maxDistance, result);
}

} // namespace platform
