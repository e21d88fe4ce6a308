#pragma once

namespace platform {
class Transform;
}

class GoalDialogsView;

// The task list with its three slots, the task description and the task-complete dialog, and the view that
// connects them to the goal manager.
struct GoalDialogsContent {
    static constexpr float kSlotBarWidth = 170.0f;

    static GoalDialogsView* Create(platform::Transform* canvas);
};
