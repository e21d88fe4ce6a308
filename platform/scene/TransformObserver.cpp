/*
 * Keeps the link between observer and transform two-sided: Observe leaves the old transform's list
 * before joining the new one, and destruction observes null.
 */
#include "platform/scene/TransformObserver.h"

#include "platform/scene/Transform.h"

#include <vector>

namespace platform {

void TransformObserver::Observe(Transform* transform) {
    if (transform == m_observed) {
        return;
    }
    if (m_observed != nullptr) {
        std::erase(m_observed->m_observers, this);
    }
    m_observed = transform;
    if (transform != nullptr) {
        transform->m_observers.push_back(this);
    }
}

TransformObserver::~TransformObserver() {
    Observe(nullptr);
}

} // namespace platform
