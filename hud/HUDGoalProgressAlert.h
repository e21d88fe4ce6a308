#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <array>
#include <memory>
#include <string>

namespace platform {
class GameObject;
class Image;
class Text;
} // namespace platform

// What the progress banner reads of a task.
class GoalProgress {
public:
    virtual ~GoalProgress() = default;
    virtual std::string Title() const = 0;
    virtual int Count() const = 0;
    // The count before its last increase.
    virtual int PrevCount() const = 0;
    virtual int Target() const = 0;
    virtual int RewardCoins() const = 0;
    // The reward is a delivery truck rather than coins.
    virtual bool RewardIsTruck() const = 0;
    // The type number of the action the task runs, and that action's y value (a time limit in seconds for
    // the timed actions).
    virtual int ActionType() const = 0;
    virtual int ActionY() const = 0;
    virtual float TimeRemaining() const = 0;
};

// The banner that pops up when a task advances: its title (or a countdown for a timed task), a bar and a
// count animated from the old count to the new one over 1.5 seconds, and the reward. A scene singleton.
class HUDGoalProgressAlert : public platform::SceneSingleton<HUDGoalProgressAlert, UIMenu> {
public:
    // The collect-within-a-time actions.
    static constexpr std::array<int, 7> kTimedActionTypes = {1650, 1660, 1670, 1680, 1840, 1850, 1860};
    static constexpr float kCountSeconds = 1.5f;

    platform::Ref<platform::Text> m_title;
    platform::Ref<platform::Text> m_timerTitle;
    platform::Ref<platform::Text> m_graphText;
    platform::Ref<platform::Text> m_rewardCurrencyText;
    platform::Ref<platform::GameObject> m_graphRoot;
    platform::Ref<platform::Image> m_graphFill;
    platform::Ref<platform::Image> m_rewardCurrency;
    platform::Ref<platform::Image> m_rewardOther;
    platform::Ref<platform::Image> m_rewardOtherDisabled;
    float m_fillWidth = 300.0f;

    void Show(std::shared_ptr<const GoalProgress> goal);
    void Hide(bool instant);
    // A filled image takes the fraction as its fill; any other gets that share of the width.
    static void UpdateFill(float percent, platform::Image* fill, float fillInitialSize);
    static bool IsTimed(int actionType);
    // The title before the "<limit>secs" marker; the whole title when it has no marker.
    static std::string TitleBeforeTimeLimit(const std::string& title, int limitSeconds);

    float DisplayedCount() const { return m_count; }
    float CountRate() const { return m_rate; }

protected:
    void Start() override;
    void Update() override;

private:
    void ShowTitle();
    void ShowReward();
    void ShowCount();
    void Refresh(bool draw);
    void Draw();
    void RefreshTimerTitle();

    std::shared_ptr<const GoalProgress> m_goal;
    float m_count = 0.0f;
    float m_countDest = 0.0f;
    float m_target = 0.0f;
    float m_rate = 0.0f;
    std::string m_adjustedTimerText;
};
