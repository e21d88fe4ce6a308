#include "hud/HUDExpressDelivery.h"

void HUDExpressDelivery::Close(bool instant) {
    m_slot = -1;
    if (IsInUse()) {
        HideUiElement(instant);
    }
}

void HUDExpressDelivery::ShowExpressDelivery(int slot) {
    m_slot = slot;
    ShowUiElement(false);
}
