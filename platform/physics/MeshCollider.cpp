/*
 * Answers overlap and cast queries against a triangle mesh by moving its triangles into world
 * space one at a time and testing each. AnyTriangle does the walking and each query hands it a
 * visitor: the overlap tests stop at the first triangle that touches, while the cast visits the
 * whole mesh because a later triangle may be nearer. Accessors and queries call EnsureFitted
 * before they use the mesh.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/physics/Intersection.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Transform.h"

namespace platform {

const std::shared_ptr<Mesh>& MeshCollider::SharedMesh() const {
    EnsureFitted();
    return m_mesh;
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    // Comes before the assignment so that a fit still pending cannot replace the mesh set here.
    // Null is accepted and leaves a collider that nothing hits.
    EnsureFitted();
    m_mesh = std::move(mesh);
}

// Writes the field directly, since SetSharedMesh would call EnsureFitted again in the middle of
// fitting.
void MeshCollider::FitTo(const std::shared_ptr<Mesh>& mesh) {
    m_mesh = mesh;
}

// Calls visit(worldTriangle) for each triangle until it returns true.
template <typename Visit>
bool MeshCollider::AnyTriangle(Visit&& visit) const {
    EnsureFitted();
    if (!m_mesh) {
        return false;
    }
    const Matrix4x4& toWorld = GetTransform()->LocalToWorldMatrix();
    const std::vector<Vector3>& vertices = m_mesh->Vertices();
    for (int sub = 0; sub < m_mesh->SubMeshCount(); ++sub) {
        const std::vector<int>& indices = m_mesh->Triangles(sub);
        // An incomplete triple at the end is skipped: with 7 indices the loop runs for i = 0 and
        // 3.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            Triangle world{toWorld.MultiplyPoint3x4(vertices[static_cast<size_t>(indices[i])]),
                           toWorld.MultiplyPoint3x4(vertices[static_cast<size_t>(indices[i + 1])]),
                           toWorld.MultiplyPoint3x4(vertices[static_cast<size_t>(indices[i + 2])])};
            if (visit(world)) {
                return true;
            }
        }
    }
    return false;
}

Bounds MeshCollider::WorldBounds() const {
    EnsureFitted();
    if (!m_mesh) {
        return Bounds(GetTransform()->Position(), Vector3::Zero());
    }
    const Bounds& local = m_mesh->GetBounds();
    const Matrix4x4& toWorld = GetTransform()->LocalToWorldMatrix();
    Bounds world(toWorld.MultiplyPoint3x4(local.center), Vector3::Zero());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the signs of x, y and z, so i = 5 gives (+, -, +). All eight
        // corners are needed because rotation can make any of them the outermost.
        Vector3 corner{(i & 1) ? local.extents.x : -local.extents.x,
                       (i & 2) ? local.extents.y : -local.extents.y,
                       (i & 4) ? local.extents.z : -local.extents.z};
        world.Encapsulate(toWorld.MultiplyPoint3x4(local.center + corner));
    }
    return world;
}

bool MeshCollider::OverlapsBox(const OrientedBox& box) const {
    return AnyTriangle([&](const Triangle& t) { return Intersection::BoxTriangle(box, t); });
}

bool MeshCollider::OverlapsSphere(const Sphere& sphere) const {
    float r2 = sphere.Radius * sphere.Radius;
    return AnyTriangle(
        [&](const Triangle& t) { return Intersection::SqrDistancePointTriangle(sphere.Center, t) <= r2; });
}

bool MeshCollider::CastShape(Vector3 origin, Vector3 direction, float radius, float maxDistance,
                             CastResult& result) const {
    bool found = false;
    AnyTriangle([&](const Triangle& t) {
        CastResult candidate;
        // After a hit, later triangles are tested only up to the best distance so far; on a tie
        // the earlier triangle stays.
        float reach = found ? result.Distance : maxDistance;
        if (Intersection::SweepSphereTriangle(origin, direction, radius, t, reach, candidate) &&
            (!found || candidate.Distance < result.Distance)) {
            result = candidate;
            found = true;
        }
        return false;
    });
    return found;
}

} // namespace platform
