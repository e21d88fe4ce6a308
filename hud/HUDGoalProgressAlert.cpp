/*
 * Presents one task at a time and goes on reading it while the banner is in use. Show stores the
 * task, sets up title, reward and count, and then opens the overlay; Update moves m_count towards
 * m_countDest at m_rate and rewrites the countdown of a timed task. A countdown that runs out
 * hides the banner. Showing and hiding go through UIController when there is one, and otherwise
 * straight to the element.
 */
#include "hud/HUDGoalProgressAlert.h"

#include "core/EntityType.h"
#include "hud/UIController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <algorithm>
#include <cmath>

namespace {

void SetActive(const platform::Component* component, bool active) {
    if (component != nullptr) {
        component->GetGameObject()->SetActive(active);
    }
}

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (platform::Text* label = text.Get()) {
        label->SetText(value);
    }
}

bool IsNewRewardDeliveryPossible() {
    const SpawnerRewardDeliveries* spawner = SpawnerRewardDeliveries::Instance;
    return spawner != nullptr && spawner->IsNewRewardDeliveryPossible();
}

} // namespace

void HUDGoalProgressAlert::Start() {
    Hide(false);
}

void HUDGoalProgressAlert::Show(std::shared_ptr<const GoalProgress> goal) {
    // A null task leaves the banner and its current task as they are. The shared pointer stored
    // below keeps the task alive for as long as Update reads it.
    if (goal == nullptr) {
        return;
    }
    m_goal = std::move(goal);
    ShowTitle();
    if (platform::GameObject* root = m_graphRoot.Get()) {
        root->SetActive(true);
    }
    ShowReward();
    ShowCount();
    if (UIController::Instance != nullptr) {
        UIController::Instance->ShowOverlay(MenuName(), false);
    } else {
        ShowUiElement(false);
    }
}

void HUDGoalProgressAlert::Hide(bool instant) {
    // Stops the count where it stands; the task itself is kept.
    m_rate = 0.0f;
    if (UIController::Instance != nullptr) {
        UIController::Instance->HideOverlay(MenuName(), instant);
    } else {
        HideUiElement(instant);
    }
}

void HUDGoalProgressAlert::UpdateFill(float percent, platform::Image* fill, float fillInitialSize) {
    if (fill == nullptr) {
        return;
    }
    // A NaN or infinite fraction, such as the result of dividing by zero, would otherwise reach
    // the image or its size. A fraction of 0.5 with an initial size of 300 gives a width of 150.
    if (!std::isfinite(percent)) {
        percent = 0.0f;
    }
    if (fill->Type() == platform::ImageType::Filled) {
        fill->SetFillAmount(percent);
        return;
    }
    if (auto* rect = fill->GetComponent<platform::RectTransform>()) {
        rect->SetSizeDelta({percent * fillInitialSize, rect->SizeDelta().y});
    }
}

bool HUDGoalProgressAlert::IsTimed(int actionType) {
    return std::find(kTimedActionTypes.begin(), kTimedActionTypes.end(), actionType) !=
           kTimedActionTypes.end();
}

std::string HUDGoalProgressAlert::TitleBeforeTimeLimit(const std::string& title, int limitSeconds) {
    // With a limit of 60, "Collect 5 in 60secs" is cut to "Collect 5 in ", and RefreshTimerTitle
    // appends the seconds left.
    const size_t index = title.find(std::to_string(limitSeconds) + "secs");
    platform::Log::Info("INDEX OF: " +
                        (index == std::string::npos ? std::string("-1") : std::to_string(index)));
    return index == std::string::npos ? title : title.substr(0, index);
}

void HUDGoalProgressAlert::ShowTitle() {
    if (!IsTimed(m_goal->ActionType())) {
        SetActive(m_title.Get(), true);
        SetText(m_title, m_goal->Title());
        SetActive(m_timerTitle.Get(), false);
        return;
    }
    SetActive(m_title.Get(), false);
    // Being active also marks the task as timed: RefreshTimerTitle does nothing while this label
    // is off. Its text is written there, so ShowTitle has to run before ShowCount, which leads to
    // that call.
    SetActive(m_timerTitle.Get(), true);
    m_adjustedTimerText = TitleBeforeTimeLimit(m_goal->Title(), m_goal->ActionY());
}

void HUDGoalProgressAlert::ShowReward() {
    // A task that pays nothing shows no reward rather than "x0".
    if (!m_goal->RewardIsTruck() && m_goal->RewardCoins() <= 0) {
        SetActive(m_rewardCurrency.Get(), false);
        SetActive(m_rewardOther.Get(), false);
        SetText(m_rewardCurrencyText, "");
        return;
    }
    if (!m_goal->RewardIsTruck()) {
        if (platform::Image* icon = m_rewardCurrency.Get()) {
            icon->GetGameObject()->SetActive(true);
            icon->SetSprite(Currency::GetIcon(CurrencyType::Coins));
        }
        SetText(m_rewardCurrencyText, "x" + std::to_string(m_goal->RewardCoins()));
        SetActive(m_rewardOther.Get(), false);
        return;
    }
    SetActive(m_rewardCurrency.Get(), false);
    SetActive(m_rewardOther.Get(), true);
    // Marks the truck reward as unavailable when the spawner is missing or cannot take another
    // reward delivery.
    SetActive(m_rewardOtherDisabled.Get(), !IsNewRewardDeliveryPossible());
}

void HUDGoalProgressAlert::ShowCount() {
    if (m_goal->Target() < 1) {
        // A zero m_target makes Refresh skip the count, so Draw does not divide by it. The
        // countdown is still kept up to date.
        m_count = m_countDest = m_target = m_rate = 0.0f;
        UpdateFill(0.0f, m_graphFill.Get(), m_fillWidth);
        SetText(m_graphText, "");
        RefreshTimerTitle();
        return;
    }
    m_count = static_cast<float>(m_goal->PrevCount());
    m_countDest = static_cast<float>(m_goal->Count());
    m_target = static_cast<float>(m_goal->Target());
    // The whole change takes kCountSeconds whatever its size: from 3 to 6 the rate is 3 / 1.5 = 2
    // per second.
    m_rate = (m_countDest - m_count) / kCountSeconds;
    // Drawn whatever the rate: the banner may still show the previous task's bar and text.
    Refresh(true);
}

void HUDGoalProgressAlert::Update() {
    if (m_goal == nullptr || !IsInUse()) {
        return;
    }
    Refresh(false);
}

void HUDGoalProgressAlert::Refresh(bool draw) {
    if (m_target >= 1.0f) {
        const float count = static_cast<float>(m_goal->Count());
        // The task can advance while the banner is up. The new rate starts from the count on
        // display, so the bar does not jump, and the move gets the full 1.5 seconds again.
        if (count != m_countDest) {
            m_countDest = count;
            m_rate = (m_countDest - m_count) / kCountSeconds;
        }
        if (m_rate != 0.0f) {
            m_count += m_rate * platform::Time::DeltaTime();
            // A frame's step seldom lands exactly on the goal, so passing it in the direction of
            // travel counts as arrival. Snapping to the goal and zeroing the rate ends the
            // animation, for falling counts as well.
            if ((m_rate > 0.0f && m_count >= m_countDest) || (m_rate < 0.0f && m_count <= m_countDest)) {
                m_count = m_countDest;
                m_rate = 0.0f;
            }
            draw = true;
        }
        if (draw) {
            Draw();
        }
    }
    RefreshTimerTitle();
}

void HUDGoalProgressAlert::Draw() {
    UpdateFill(m_count / m_target, m_graphFill.Get(), m_fillWidth);
    SetText(m_graphText, platform::Format("{0:0} / {1:0}", m_count, m_target));
}

void HUDGoalProgressAlert::RefreshTimerTitle() {
    platform::Text* timer = m_timerTitle.Get();
    if (timer == nullptr || !timer->GetGameObject()->ActiveSelf() || m_goal == nullptr) {
        return;
    }
    const float remaining = m_goal->TimeRemaining();
    // Written as a negation so that NaN also counts as time run out.
    if (!(remaining > 0.0f)) {
        Hide(false);
        return;
    }
    // Rounded up, so 0.2 seconds left still reads as 1 and the label does not show 0 before the
    // banner hides.
    timer->SetText(m_adjustedTimerText + "<color=\"#DB0B3CFF\">" +
                   std::to_string(static_cast<long long>(std::ceil(remaining))) + "</color> seconds");
}
