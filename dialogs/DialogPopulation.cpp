#include "dialogs/DialogPopulation.h"

#include "hud/UIController.h"

void DialogPopulation::Show(bool newCitizen) {
    if (Instance == nullptr || UIController::Instance == nullptr) {
        return;
    }
    Instance->m_newCitizen = newCitizen;
    UIController::Instance->OpenDialog(Instance->MenuName(), false);
}

void DialogPopulation::OnButtonClose() {
    if (UIController::Instance != nullptr && UIController::Instance->IsTopDialog(this)) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}
