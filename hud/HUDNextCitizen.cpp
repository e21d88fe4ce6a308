#include "hud/HUDNextCitizen.h"

#include "platform/scene/SingletonGuard.h"

void HUDNextCitizen::Awake() {
    platform::SingletonGuard::Claim(Instance, this, "HUDNextCitizen");
    NextCitizenPort::Instance = Instance;
}

void HUDNextCitizen::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
    NextCitizenPort::Instance = Instance;
}

platform::Transform* HUDNextCitizen::GetIconTransform() const {
    return GetTransform();
}

void HUDNextCitizen::CollectAnimate() {
    ++m_collectAnimateCount;
}
