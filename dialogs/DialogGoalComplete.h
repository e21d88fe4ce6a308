#pragma once

#include "dialogs/GoalRewardView.h"
#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "progression/Goal.h"

#include <vector>

namespace platform {
class Text;
class TweenAnimation;
} // namespace platform

// Announces a finished task. Finished tasks wait in a first-in first-out queue; the dialog shows the first,
// and each hide removes exactly that one. A scene singleton.
class DialogGoalComplete : public platform::SceneSingleton<DialogGoalComplete, UIMenu> {
public:
    static constexpr const char* kMenuName = "DialogGoalComplete";

    platform::Ref<platform::Text> m_goalTitle;
    GoalRewardView m_reward;
    std::vector<platform::Ref<platform::TweenAnimation>> m_animations;

    // Queues the task (once) and opens the dialog unless it is on top already.
    static void Show(Goal& goal);
    void CloseMenu();
    // The queue's first task is this one.
    bool IsGoal(const Goal& goal) const;
    // The first queued task that still lives, or null.
    const Goal* Head() const;
    int QueueCount() const { return static_cast<int>(m_goals.size()); }

protected:
    void OnShowUiElement() override;
    void OnHideUiElement() override;

private:
    // Drops tasks destroyed while they waited, so the queue starts with a live one.
    void DropGone();

    std::vector<platform::Ref<Goal>> m_goals;
};
