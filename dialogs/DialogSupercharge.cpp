#include "dialogs/DialogSupercharge.h"

#include "hud/UIController.h"

// The supercharge itself arrives with the building's supercharge; until then confirming only closes.
void DialogSupercharge::OnButtonConfirm() {
    OnButtonClose();
}

void DialogSupercharge::OnButtonClose() {
    if (UIController::Instance != nullptr && UIController::Instance->IsTopDialog(this)) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}
