#include "dialogs/DialogGameFinished.h"

#include "core/GameContext.h"
#include "hud/UIController.h"
#include "services/Analytics.h"

void DialogGameFinished::Show() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("game_finished");
    }
    if (UIController::Instance != nullptr) {
        UIController::Instance->OpenDialog(MenuName(), true);
    }
}

void DialogGameFinished::OnButtonContinue() {
    if (GameContext::Instance != nullptr) {
        GameContext::Instance->StartTitleScreen(false);
    }
}
