#include "dialogs/DialogSupercharge.h"

#include "hud/UIController.h"
#include "platform/scene/SingletonGuard.h"

void DialogSupercharge::Awake() {
    platform::SingletonGuard::Claim(Instance, this, "DialogSupercharge");
}

void DialogSupercharge::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

// The supercharge itself arrives with the building's supercharge; until then confirming only closes.
void DialogSupercharge::OnButtonConfirm() {
    OnButtonClose();
}

void DialogSupercharge::OnButtonClose() {
    if (UIController::Instance != nullptr && UIController::Instance->IsTopDialog(this)) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}
