#pragma once

#include "dialogs/GoalRewardView.h"
#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "progression/Goal.h"

namespace platform {
class Text;
} // namespace platform

// The title, text and reward of one task. Closing it tells the goal manager the task was read. A scene
// singleton.
class DialogGoalDescription : public platform::SceneSingleton<DialogGoalDescription, UIMenu> {
public:
    static constexpr const char* kMenuName = "DialogGoalDescription";

    platform::Ref<platform::Text> m_title;
    platform::Ref<platform::Text> m_body;
    GoalRewardView m_reward;

    // Stores the task and opens the dialog (it stays open, now showing this task, when it is on top).
    static void Show(Goal& goal);
    void CloseMenu();
    const Goal* ShownGoal() const { return m_goal.Get(); }

protected:
    void OnShowUiElement() override;
    void OnHideUiElement() override;

private:
    void Fill();

    platform::Ref<Goal> m_goal;
};
