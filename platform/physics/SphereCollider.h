/*
 * Declares a sphere collider that stores its radius in local space and derives the world sphere on
 * demand, so changes to the transform need no update here.
 */
#pragma once

#include "platform/physics/PrimitiveCollider.h"

namespace platform {

class SphereCollider : public PrimitiveCollider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider& other) = default;
    // Copies the radius and centre along with the base state.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<SphereCollider>(*this); }

    float Radius() const;
    void SetRadius(float radius);

    // The radius grows with the largest axis of the object's scale.
    Sphere WorldSphere() const;
    Bounds WorldBounds() const override;
    bool OverlapsBox(const OrientedBox& box) const override;
    bool OverlapsSphere(const Sphere& sphere) const override;

protected:
    void FitTo(const std::shared_ptr<Mesh>& mesh) override;
    bool CastShape(Vector3 origin, Vector3 direction, float radius, float maxDistance,
                   CastResult& result) const override;

private:
    // In local units, before scaling. A negative value is kept as set, and WorldSphere uses its
    // magnitude.
    float m_radius = 0.5f;
};

} // namespace platform
