/*
 * Declares the box-shaped collider, which stores just a size beside what its base holds and
 * derives its world shape on demand.
 */
#pragma once

#include "platform/physics/PrimitiveCollider.h"

namespace platform {

class BoxCollider : public PrimitiveCollider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& other) = default;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxCollider>(*this); }

    // In the object's local space.
    Vector3 Size() const;
    void SetSize(Vector3 size);

    OrientedBox WorldBox() const;
    Bounds WorldBounds() const override;
    bool OverlapsBox(const OrientedBox& box) const override;
    bool OverlapsSphere(const Sphere& sphere) const override;

protected:
    void FitTo(const std::shared_ptr<Mesh>& mesh) override;
    bool CastShape(Vector3 origin, Vector3 direction, float radius, float maxDistance,
                   CastResult& result) const override;

private:
    // Edge lengths before the transform's scale; the unit cube stays when the object has no mesh
    // to fit.
    Vector3 m_size = Vector3::One();
};

} // namespace platform
