#include "buildings/Building.h"

bool Building::Upgrade() {
    return false;
}

void Building::ChangeVariant(int newVariant) {
    (void)newVariant;
}

bool Building::UpdatePowerState() {
    return m_powerLevel > 0.5f;
}

void Building::SetDisaster(bool active) {
    SetDisasterActive(active);
}
