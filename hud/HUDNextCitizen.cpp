#include "hud/HUDNextCitizen.h"

platform::Transform* HUDNextCitizen::GetIconTransform() const {
    return GetTransform();
}

void HUDNextCitizen::CollectAnimate() {
    ++m_collectAnimateCount;
}
