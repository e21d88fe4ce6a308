#include "dialogs/DialogLevelUp.h"

#include "hud/UIController.h"

void DialogLevelUp::Show(GameLevel* levelData, GameLevel* lastLevelData, GameLevel* nextLevel) {
    if (Instance != nullptr) {
        Instance->ShowLevel(levelData, lastLevelData, nextLevel);
    }
}

void DialogLevelUp::ShowLevel(GameLevel* levelData, GameLevel* lastLevelData, GameLevel* nextLevel) {
    (void)levelData;
    (void)lastLevelData;
    (void)nextLevel;
    if (UIController::Instance != nullptr) {
        UIController::Instance->OpenDialog(MenuName(), false);
    }
}

void DialogLevelUp::OnButtonClose() {
    if (UIController::Instance != nullptr && UIController::Instance->IsTopDialog(this)) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}

void DialogLevelUp::OnHideUiElement() {
    OnHide.Raise();
}
