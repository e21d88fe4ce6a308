#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A collider whose shape is a primitive placed at a centre in the object's local space.
class PrimitiveCollider : public Collider {
public:
    Vector3 Center() const;
    void SetCenter(Vector3 center);

protected:
    PrimitiveCollider() = default;
    PrimitiveCollider(const PrimitiveCollider& other) = default;

    // Read after EnsureFitted; FitTo writes it directly.
    Vector3 m_center;
};

} // namespace platform
