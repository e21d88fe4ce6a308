#pragma once

#include "dialogs/GoalRewardView.h"
#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <array>

namespace platform {
class GameObject;
class Image;
class Text;
} // namespace platform

// The three task slots side by side: each with its task's title, progress bar and reward, or, for a slot
// that waits before it may start its next task, the countdown and a button that skips the wait for gems.
// Everything is read from the goal manager, once a second while the dialog is open. A scene singleton.
class DialogGoalStatus : public platform::SceneSingleton<DialogGoalStatus, UIMenu> {
public:
    static constexpr const char* kMenuName = "DialogGoalStatus";
    static constexpr float kRefreshSeconds = 1.0f;

    struct Slot {
        platform::Ref<platform::GameObject> ChargingRoot;
        platform::Ref<platform::Text> ChargingTitle;
        platform::Ref<platform::Text> SkipPriceText;
        platform::Ref<platform::GameObject> GoalRoot;
        platform::Ref<platform::Text> GoalType;
        platform::Ref<platform::Text> GoalTitle;
        platform::Ref<platform::Text> GoalLocked;
        platform::Ref<platform::GameObject> GraphRoot;
        platform::Ref<platform::Image> GraphFill;
        platform::Ref<platform::Text> GraphText;
        platform::Ref<platform::GameObject> RewardsRoot;
        GoalRewardView Reward;
        platform::Ref<platform::GameObject> NotImplementedRoot;
        platform::Ref<platform::GameObject> NewGoal;
        // The full width of the bar.
        float m_fillInitialSize = 0.0f;
        int m_lastTarget = 0;
        int m_lastProgress = 0;

        void SetFill(float percent) const;
        // Redraws the bar only when the counts changed since it was last drawn.
        void UpdateFill(int progressCount, int targetCount);
    };

    std::array<Slot, 3> m_slots;

    void UpdateDialog();
    void OnButtonSkipWait(int slot);
    void OnButtonGoalSlot(int slot);
    // A test-feature button: completes the slot's task at once.
    void OnButtonCheat(int slot);

    float UpdateTimer() const { return m_updateTimer; }

protected:
    void Update() override;
    void OnShowUiElement() override;
    void OnHideUiElement() override;

private:
    void ShowSlot(int index);

    float m_updateTimer = kRefreshSeconds;
};
