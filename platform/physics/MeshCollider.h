/*
 * Declares a collider that shares a mesh and tests its triangles in world space.
 */
#pragma once

#include "platform/physics/Collider.h"

#include <memory>

namespace platform {

class Mesh;

// Every triangle of the mesh (all sub-meshes), two-sided. Takes the object's mesh when added.
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider& other) = default;
    // The copy holds the same Mesh object, not a duplicate of its vertices.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<MeshCollider>(*this); }

    const std::shared_ptr<Mesh>& SharedMesh() const;
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    Bounds WorldBounds() const override;
    bool OverlapsBox(const OrientedBox& box) const override;
    bool OverlapsSphere(const Sphere& sphere) const override;

protected:
    void FitTo(const std::shared_ptr<Mesh>& mesh) override;
    bool CastShape(Vector3 origin, Vector3 direction, float radius, float maxDistance,
                   CastResult& result) const override;

private:
    // Defined in the .cpp, so it can only be instantiated there.
    template <typename Visit>
    bool AnyTriangle(Visit&& visit) const;

    // May be null; queries then report no hit and WorldBounds collapses to the object's position.
    std::shared_ptr<Mesh> m_mesh;
};

} // namespace platform
