/*
 * Presents finished goals one at a time from a queue. Show adds the goal and opens the dialog,
 * OnShowUiElement fills the title and reward from the head, and OnHideUiElement removes that head
 * and has HUDAssistant check for tasks.
 */
#include "dialogs/DialogGoalComplete.h"

#include "core/AudioManager.h"
#include "hud/HUDAssistant.h"
#include "hud/UIController.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Text.h"
#include "progression/Goal.h"

#include <algorithm>

void DialogGoalComplete::Show(Goal& goal) {
    DialogGoalComplete* dialog = Instance;
    if (dialog == nullptr) {
        return;
    }
    dialog->DropGone();
    const bool queued =
        std::any_of(dialog->m_goals.begin(), dialog->m_goals.end(),
                    [&goal](const platform::Ref<Goal>& entry) { return entry.Get() == &goal; });
    if (!queued) {
        dialog->m_goals.emplace_back(&goal);
    }
    UIController* ui = UIController::Instance;
    // When the dialog is already on top or waiting in UIController, the goal just stays in m_goals
    // for a later showing.
    if (ui != nullptr && !ui->IsTopDialog(dialog) && !ui->IsQueued(dialog)) {
        ui->OpenDialog(kMenuName, false);
    }
}

void DialogGoalComplete::CloseMenu() {
    if (UIController::Instance != nullptr && UIController::Instance->IsTopDialog(this)) {
        UIController::Instance->CloseDialog(kMenuName, false);
    }
}

bool DialogGoalComplete::IsGoal(const Goal& goal) const {
    return Head() == &goal;
}

const Goal* DialogGoalComplete::Head() const {
    // Null has two causes: an empty queue, or a first entry whose goal has gone.
    return m_goals.empty() ? nullptr : m_goals.front().Get();
}

void DialogGoalComplete::DropGone() {
    std::erase_if(m_goals, [](const platform::Ref<Goal>& entry) { return !entry; });
}

void DialogGoalComplete::OnShowUiElement() {
    DropGone();
    const Goal* goal = Head();
    if (goal == nullptr) {
        return;
    }
    AudioManager::SoundPlay(AudioType::PopupText);
    const GoalData* data = goal->GetGoalData();
    if (m_goalTitle && data != nullptr) {
        m_goalTitle->SetText(data->m_title);
    }
    m_reward.Show(data);
    for (const platform::Ref<platform::TweenAnimation>& tween : m_animations) {
        if (tween) {
            tween->Restart();
        }
    }
}

void DialogGoalComplete::OnHideUiElement() {
    // The first entry is the task shown, even when it has gone since.
    if (!m_goals.empty()) {
        m_goals.erase(m_goals.begin());
    }
    // This must follow the erase: dropping a vanished head first would make the erase take the
    // next goal, which was not shown yet.
    DropGone();
    if (HUDAssistant::Instance != nullptr) {
        HUDAssistant::Instance->CheckAvailableTasks();
    }
}
