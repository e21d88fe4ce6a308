#include "dialogs/DialogCitizenThoughts.h"

#include "hud/UIController.h"
#include "platform/scene/SingletonGuard.h"

void DialogCitizenThoughts::Awake() {
    platform::SingletonGuard::Claim(Instance, this, "DialogCitizenThoughts");
    CitizenThoughtsPort::Instance = Instance;
}

void DialogCitizenThoughts::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
    CitizenThoughtsPort::Instance = Instance;
}

void DialogCitizenThoughts::Show(Vehicle* vehicle) {
    if (vehicle == nullptr || UIController::Instance == nullptr) {
        return;
    }
    m_vehicle = vehicle;
    UIController::Instance->OpenDialog(MenuName(), false);
}
