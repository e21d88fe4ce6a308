/*
 * Shows the details of one goal. Show stores it in m_goal and opens the dialog, whose
 * OnShowUiElement calls Fill to read the texts and reward from the goal's data. Hiding the dialog
 * is reported to GoalManager.
 */
#include "dialogs/DialogGoalDescription.h"

#include "core/AudioManager.h"
#include "hud/UIController.h"
#include "platform/ui/Text.h"
#include "progression/Goal.h"
#include "progression/GoalManager.h"

#include <string>

namespace {

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

} // namespace

void DialogGoalDescription::Show(Goal& goal) {
    DialogGoalDescription* dialog = Instance;
    if (dialog == nullptr) {
        return;
    }
    dialog->m_goal = &goal;
    UIController* ui = UIController::Instance;
    if (ui == nullptr) {
        return;
    }
    if (ui->IsTopDialog(dialog)) {
        // A dialog already on top is not opened again, so its contents are replaced in place and
        // without the popup sound.
        dialog->Fill();
        return;
    }
    ui->OpenDialog(kMenuName, false);
}

void DialogGoalDescription::CloseMenu() {
    if (UIController::Instance != nullptr && UIController::Instance->IsTopDialog(this)) {
        UIController::Instance->CloseDialog(kMenuName, false);
    }
}

void DialogGoalDescription::OnShowUiElement() {
    AudioManager::SoundPlay(AudioType::PopupText);
    Fill();
}

void DialogGoalDescription::Fill() {
    const Goal* goal = m_goal.Get();
    const GoalData* data = goal != nullptr ? goal->GetGoalData() : nullptr;
    // A goal that has gone or has no data leaves the earlier texts and reward in place.
    if (data == nullptr) {
        return;
    }
    const bool tutorial = GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
    if (tutorial) {
        SetText(m_title, data->m_title);
        SetText(m_body, data->m_description);
    } else {
        // Slots count from zero, so slot 0 reads "Task 1".
        SetText(m_title, "Task " + std::to_string(goal->Slot() + 1));
        SetText(m_body, data->m_description.empty() ? data->m_title : data->m_description);
    }
    m_reward.Show(data);
}

void DialogGoalDescription::OnHideUiElement() {
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnGoalDescriptionHide();
    }
}
