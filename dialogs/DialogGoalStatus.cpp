/*
 * Redraws the task slots from the goal manager, both when the dialog appears and whenever the
 * timer in Update runs out. UpdateDialog checks that the manager exists and hands each index to
 * ShowSlot, which treats the slot as waiting, as locked or empty, or as active, and switches its
 * roots to match. The button handlers take a slot index and pass it to the manager; the skip
 * button also spends gems and redraws at once. The counts last drawn are kept in each Slot to
 * spare the progress bar needless redraws.
 */
#include "dialogs/DialogGoalStatus.h"

#include "core/ClockType.h"
#include "core/GameContext.h"
#include "core/TimeString.h"
#include "hud/UIMessage.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"
#include "progression/Goal.h"
#include "progression/GoalManager.h"
#include "services/Analytics.h"

#include <cmath>
#include <string>

namespace {

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void SetActive(const platform::Ref<platform::Text>& text, bool active) {
    if (text) {
        text->GetGameObject()->SetActive(active);
    }
}

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

// Rounded up to whole seconds, so 0.2 s left still counts as 1. The countdown, the price shown and
// the price charged all start from this value.
float SecsUntilNextGoal(const GoalSlot& slot) {
    return std::ceil(slot.GetSecsUntilNextGoal());
}

} // namespace

// A Filled image takes the fraction directly. Any other image is resized, so m_fillInitialSize
// must hold its full width: 200 at 0.75 gives 150, with the height unchanged.
void DialogGoalStatus::Slot::SetFill(float percent) const {
    platform::Image* fill = GraphFill.Get();
    if (fill == nullptr) {
        return;
    }
    if (fill->Type() == platform::ImageType::Filled) {
        fill->SetFillAmount(percent);
    } else if (auto* rect = fill->GetComponent<platform::RectTransform>()) {
        rect->SetSizeDelta({m_fillInitialSize * percent, rect->SizeDelta().y});
    }
}

void DialogGoalStatus::Slot::UpdateFill(int progressCount, int targetCount) {
    if (progressCount == m_lastProgress && targetCount == m_lastTarget) {
        return;
    }
    // A zero target would mean dividing by zero, so the bar is left as it is while the counts are
    // still recorded.
    if (targetCount != 0) {
        SetFill(static_cast<float>(progressCount) / static_cast<float>(targetCount));
    }
    m_lastProgress = progressCount;
    m_lastTarget = targetCount;
}

void DialogGoalStatus::Update() {
    if (!IsInUse()) {
        return;
    }
    m_updateTimer -= platform::Time::DeltaTime();
    // The timer restarts from the full interval and drops the overshoot, so refreshes come
    // slightly more than a second apart.
    if (m_updateTimer < 0.0f) {
        UpdateDialog();
        m_updateTimer = kRefreshSeconds;
    }
}

void DialogGoalStatus::OnShowUiElement() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("goal_status");
    }
    UpdateDialog();
    m_updateTimer = kRefreshSeconds;
}

void DialogGoalStatus::OnHideUiElement() {
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnGoalStatusHide();
    }
}

void DialogGoalStatus::UpdateDialog() {
    if (GoalManager::Instance == nullptr) {
        return;
    }
    for (int index = 0; index < static_cast<int>(m_slots.size()); ++index) {
        ShowSlot(index);
    }
}

// Needs a live GoalManager, which UpdateDialog has checked, and an index within m_slots.
void DialogGoalStatus::ShowSlot(int index) {
    const GoalManager& goals = *GoalManager::Instance;
    const GoalSlot& held = goals.GetGoalSlot(index);
    Slot& slot = m_slots[static_cast<size_t>(index)];
    const bool tutorial = goals.IsTutorial();
    // During the tutorial an idle slot gets no countdown; it falls through to the empty-title case
    // below.
    if (!held.IsGoalActive() && !held.IsLocked() && !tutorial) {
        SetActive(slot.GoalRoot, false);
        SetActive(slot.ChargingRoot, true);
        const float wait = SecsUntilNextGoal(held);
        SetText(slot.ChargingTitle,
                platform::Format("Next task: {0}", TimeString::Clock(static_cast<int64_t>(wait),
                                                                     ClockType::XDaysIfNonZero_HHMMSS)));
        SetText(slot.SkipPriceText, "x" + std::to_string(GameContext::SkipWaitPrice(wait)));
        return;
    }
    SetActive(slot.GoalRoot, true);
    SetActive(slot.ChargingRoot, false);
    held.CheckValues();
    SetText(slot.GoalType, tutorial && index == GoalManager::TutorialSlot
                               ? std::string("The Basics")
                               : "Task " + std::to_string(index + 1));
    SetActive(slot.GoalLocked, false);
    SetActive(slot.NotImplementedRoot, false);
    const Goal* goal = held.IsGoalActive() ? held.m_activeGoal.Get() : nullptr;
    // An active slot whose goal reference is empty also ends here, so goal can be dereferenced
    // after this branch.
    if (held.IsLocked() || goal == nullptr) {
        // A locked slot shows only its label; an empty one during the tutorial an empty title.
        const bool emptyTitle = !held.IsLocked();
        SetActive(slot.GoalTitle, emptyTitle);
        SetText(slot.GoalTitle, "");
        SetActive(slot.GraphRoot, false);
        SetActive(slot.RewardsRoot, false);
        SetActive(slot.NewGoal, false);
        return;
    }
    const GoalData* data = goal->GetGoalData();
    SetActive(slot.GoalTitle, true);
    SetText(slot.GoalTitle, data != nullptr ? data->m_title : std::string());
    SetActive(slot.GraphRoot, true);
    const int target = goal->TargetCount();
    const int progress = goal->ProgressCount();
    if (target >= 1) {
        slot.UpdateFill(progress, target);
        SetText(slot.GraphText, platform::Format("{0} / {1}", progress, target));
    } else {
        // A target below 1 bypasses UpdateFill, so the counts are recorded by hand. Otherwise a
        // bar drawn at 3 / 5, emptied here and then back at 3 / 5 would match the old counts and
        // stay empty.
        slot.SetFill(0.0f);
        slot.m_lastProgress = progress;
        slot.m_lastTarget = target;
        SetText(slot.GraphText, "");
    }
    SetActive(slot.RewardsRoot, true);
    slot.Reward.Show(data);
    SetActive(slot.NewGoal, held.IsNew());
}

void DialogGoalStatus::OnButtonSkipWait(int slot) {
    GoalManager* goals = GoalManager::Instance;
    // The range tests come first because GetGoalSlot is then called with this index. A slot with
    // an active goal has no wait to skip.
    if (goals == nullptr || slot < 0 || slot >= GoalManager::NumSlots ||
        goals->GetGoalSlot(slot).IsGoalActive()) {
        return;
    }
    // Priced afresh at the press, so it can differ from the label, which was drawn at the last
    // refresh.
    const int price = GameContext::SkipWaitPrice(SecsUntilNextGoal(goals->GetGoalSlot(slot)));
    // The next goal is allowed only after the spend succeeds. A refused spend, or no Currency
    // instance, leads to the message below.
    if (Currency::Instance != nullptr &&
        Currency::Instance->TrySpend(CurrencyType::Gems, price, "goal_speedup")) {
        goals->AllowNextGoalNow(slot);
        UpdateDialog();
        return;
    }
    UIMessage::Show("Collect more gems to skip this wait time", "", "Oops",
                    Currency::GetIcon(CurrencyType::Gems), nullptr);
}

void DialogGoalStatus::OnButtonGoalSlot(int slot) {
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnButtonGoalSlot(slot);
    }
}

void DialogGoalStatus::OnButtonCheat(int slot) {
    if (GoalManager::Instance != nullptr && GameContext::EnableTestFeatures()) {
        GoalManager::Instance->ForceGoalComplete(slot);
    }
}
