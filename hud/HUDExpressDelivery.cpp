#include "hud/HUDExpressDelivery.h"

#include "platform/scene/SingletonGuard.h"

void HUDExpressDelivery::Awake() {
    platform::SingletonGuard::Claim(Instance, this, "HUDExpressDelivery");
}

void HUDExpressDelivery::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

void HUDExpressDelivery::Close(bool instant) {
    m_slot = -1;
    if (IsInUse()) {
        HideUiElement(instant);
    }
}
