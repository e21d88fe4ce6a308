#include "dialogs/DialogExpansionUnlock.h"

#include "hud/UIController.h"
#include "platform/scene/SingletonGuard.h"
#include "services/Analytics.h"

void DialogExpansionUnlock::Awake() {
    platform::SingletonGuard::Claim(Instance, this, "DialogExpansionUnlock");
    ExpansionUnlockDialogPort::Instance = Instance;
}

void DialogExpansionUnlock::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
    ExpansionUnlockDialogPort::Instance = Instance;
}

void DialogExpansionUnlock::Show(EntityType unlockType) {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("expansion_unlock");
    }
    m_unlockType = unlockType;
    if (UIController::Instance != nullptr) {
        UIController::Instance->OpenDialog(MenuName(), false);
    }
}
