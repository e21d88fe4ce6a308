#pragma once

#include "platform/physics/PrimitiveCollider.h"

namespace platform {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

// Height is the full length along the axis including both caps; a height below twice the radius acts as a
// sphere.
class CapsuleCollider : public PrimitiveCollider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider& other) = default;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<CapsuleCollider>(*this); }

    float Radius() const;
    void SetRadius(float radius);
    float Height() const;
    void SetHeight(float height);
    CapsuleDirection Direction() const;
    void SetDirection(CapsuleDirection direction);

    Capsule WorldCapsule() const;
    Bounds WorldBounds() const override;
    bool OverlapsBox(const OrientedBox& box) const override;
    bool OverlapsSphere(const Sphere& sphere) const override;

protected:
    // Upright (Y) around the bounds: radius from the wider horizontal extent, height from the bounds' height.
    void FitTo(const std::shared_ptr<Mesh>& mesh) override;
    bool CastShape(Vector3 origin, Vector3 direction, float radius, float maxDistance,
                   CastResult& result) const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    CapsuleDirection m_direction = CapsuleDirection::Y;
};

} // namespace platform
