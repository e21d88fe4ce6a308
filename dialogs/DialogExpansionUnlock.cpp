#include "dialogs/DialogExpansionUnlock.h"

#include "hud/UIController.h"
#include "services/Analytics.h"

void DialogExpansionUnlock::Show(EntityType unlockType) {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("expansion_unlock");
    }
    m_unlockType = unlockType;
    if (UIController::Instance != nullptr) {
        UIController::Instance->OpenDialog(MenuName(), false);
    }
}
