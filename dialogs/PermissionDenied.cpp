#include "dialogs/PermissionDenied.h"

#include "hud/UIController.h"
#include "platform/scene/SingletonGuard.h"

void PermissionDenied::Awake() {
    platform::SingletonGuard::Claim(Instance, this, "PermissionDenied");
}

void PermissionDenied::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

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
