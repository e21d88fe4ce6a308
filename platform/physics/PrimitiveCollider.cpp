/*
 * Settles any pending fit before the local centre is read or replaced.
 */
#include "platform/physics/PrimitiveCollider.h"

namespace platform {

Vector3 PrimitiveCollider::Center() const {
    EnsureFitted();
    return m_center;
}

void PrimitiveCollider::SetCenter(Vector3 center) {
    EnsureFitted();
    m_center = center;
}

} // namespace platform
