#include "hud/HUDExpressDelivery.h"

void HUDExpressDelivery::Close(bool instant) {
    m_slot = -1;
    if (IsInUse()) {
        HideUiElement(instant);
    }
}
