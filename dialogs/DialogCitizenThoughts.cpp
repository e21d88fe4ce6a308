#include "dialogs/DialogCitizenThoughts.h"

#include "hud/UIController.h"

void DialogCitizenThoughts::Show(Vehicle* vehicle) {
    if (vehicle == nullptr || UIController::Instance == nullptr) {
        return;
    }
    m_vehicle = vehicle;
    UIController::Instance->OpenDialog(MenuName(), false);
}
