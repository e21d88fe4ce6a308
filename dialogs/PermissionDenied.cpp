/*
 * Opens and closes this dialog through the UI controller under its own menu name, doing nothing
 * when no controller exists.
 */
#include "dialogs/PermissionDenied.h"

#include "hud/UIController.h"

void PermissionDenied::Show() {
    if (UIController::Instance != nullptr) {
        UIController::Instance->OpenDialog(MenuName(), false);
    }
}

void PermissionDenied::OnButton() {
    if (UIController::Instance != nullptr) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}
