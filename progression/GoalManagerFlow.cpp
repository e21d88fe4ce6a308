// The goal manager's rewards, progress alerts, dialog hooks, the end of the tutorial and the debug text.
#include "buildings/Resource.h"
#include "core/Entity.h"
#include "core/GameContext.h"
#include "core/Session.h"
#include "core/TimeString.h"
#include "core/Utils.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/text/Format.h"
#include "progression/Currency.h"
#include "progression/Goal.h"
#include "progression/GoalDatabase.h"
#include "progression/GoalDialogsPort.h"
#include "progression/GoalGamePort.h"
#include "progression/GoalManager.h"
#include "progression/HudPort.h"
#include "render/CameraController.h"
#include "services/Analytics.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <algorithm>
#include <cmath>

namespace {

// Once a timed goal's alert has used up its display time, RunAlerts re-arms it in slices of this
// length, so it leaves the screen within about a tenth of a second, plus a frame, of the window
// closing.
constexpr float kTimedAlertRecheckSecs = 0.1f;

GoalDialogsPort& Dialogs() {
    return GoalDialogsPort::Get();
}

void PauseResourceDemand(bool paused) {
    if (Resource::Instance != nullptr) {
        Resource::Instance->ResourceDemandPaused = paused;
    }
}

} // namespace

// Pays through PayReward and leaves the slot as it was. Nothing here marks the reward as paid, so
// a second call on the same active goal pays again; the caller has to move the slot on afterwards.
void GoalManager::GiveReward(int slot) {
    const GoalSlot& held = GetGoalSlot(slot);
    if (slot < 0 || slot >= NumSlots || !held.IsGoalActive()) {
        return;
    }
    PayReward(held.m_activeGoalId);
}

// Works from an id rather than a slot, so RestoreSlots can pay a goal that is not started in any
// slot. With no database or an unknown id it pays nothing.
void GoalManager::PayReward(GoalId goalId) {
    const GoalData* data =
        GoalDatabase::Instance != nullptr ? GoalDatabase::Instance->GetGoalData(goalId) : nullptr;
    if (data == nullptr) {
        return;
    }
    const GoalData::Reward& reward = data->m_reward;
    if (reward.m_coins > 0) {
        const CameraController* camera = CameraController::Instance;
        const platform::Vector3 ground = camera != nullptr ? camera->GroundLookPos() : platform::Vector3{};
        // The label hangs halfway between the ground point and the camera: ground (10, 0, 10) and
        // camera (10, 40, -20) give (10, 20, -5). Without a camera both places fall back to the
        // default Vector3.
        const platform::Vector3 labelAt =
            camera != nullptr ? (ground + camera->GetTransform()->Position()) * 0.5f : ground;
        GetTransform()->SetPosition(labelAt);
        if (Currency::Instance != nullptr) {
            Currency::Instance->WorldAddCoins(reward.m_coins, ground);
        }
        Dialogs().ShowRewardLabel(Utils::RichTextColor(platform::Format("{0}", reward.m_coins),
                                                       Currency::GetColor(CurrencyType::Coins)),
                                  labelAt);
        // Runs after the coins have gone to Currency. A reward of zero coins skips the whole
        // block, so it shows no label and asks for no save here.
        Session::Current().Save();
    }
    // The truck flies to the HUD and holds its slot meanwhile; a refusal for want of a slot is logged there.
    if (Entity::IsRewardDeliveryTruck(reward.m_delivery) && SpawnerRewardDeliveries::Instance != nullptr) {
        SpawnerRewardDeliveries::Instance->SpawnToFreeSlot(reward.m_delivery);
    }
}

namespace {

bool WaitsForTutorialDelivery(const GoalData& data) {
    return std::any_of(data.m_actions.begin(), data.m_actions.end(), [](const GoalAction& step) {
        return step.type == GoalActionType::WaitForTutorialDelivery;
    });
}

// A slot counts as taken by its type or by a truck still flying to it, so
// OfferTutorialDeliveryAgain adds no second truck while one is on its way.
bool HoldsAnyRewardTruck(const SpawnerRewardDeliveries& spawner) {
    for (int slot = 0; slot < SpawnerRewardDeliveries::NumDeliverySlots; ++slot) {
        if (spawner.GetSlotType(slot) != EntityType::None ||
            spawner.GetFlyingTruck(slot) != EntityType::None) {
            return true;
        }
    }
    return false;
}

} // namespace

// The tutorial goal that waits for a delivery needs the truck an earlier goal paid. A city left while that
// truck was gone (its cards credited by the leave, or an older save) has none: the truck comes again.
void GoalManager::OfferTutorialDeliveryAgain() {
    const GoalDatabase* database = GoalDatabase::Instance;
    SpawnerRewardDeliveries* spawner = SpawnerRewardDeliveries::Instance;
    const GoalSlot& slot = m_goalSlots[TutorialSlot];
    const GoalData* data = database != nullptr ? database->GetGoalData(slot.m_activeGoalId) : nullptr;
    if (spawner == nullptr || data == nullptr || !WaitsForTutorialDelivery(*data) ||
        HoldsAnyRewardTruck(*spawner)) {
        return;
    }
    // Walks back through the same level and bucket, and the nearest goal that pays a truck wins.
    // With goal 5 active and goals 1 and 3 both paying trucks, it tries 4, then 3, spawns that
    // truck and stops. For goal 0 the loop does not run.
    for (int index = slot.m_activeGoalId.Index - 1; index >= 0; --index) {
        const GoalData* earlier =
            database->GetGoalData(GoalId{slot.m_activeGoalId.Level, slot.m_activeGoalId.Bucket, index});
        const EntityType truck = earlier != nullptr ? earlier->m_reward.m_delivery : EntityType::None;
        if (Entity::IsRewardDeliveryTruck(truck)) {
            platform::Log::Warning(platform::Format(
                "GoalManager.Restore(): {0} waits for a delivery and no truck is left; {1} comes again",
                data->GetGameObject()->GetName(), platform::EnumToString(truck)));
            spawner->SpawnToFreeSlot(truck);
            return;
        }
    }
}

// m_alertTimer tells the two phases apart: at zero or below the queue is searched for the next
// alert, above zero the front slot's alert is on screen. The front entry stays queued while it
// shows, so TriggerAlert for that slot adds nothing until it has gone. The timer falls by one
// frame's time, so this expects one call a frame.
void GoalManager::RunAlerts() {
    if (m_alertTimer <= 0.0f) {
        while (!m_alertQueue.empty()) {
            Goal* goal = GetGoal(m_alertQueue.front());
            // A goal may have finished or left its slot since it was queued; such entries are
            // dropped unseen and the search goes on in the same call.
            if (goal != nullptr && !goal->IsComplete()) {
                Dialogs().ShowProgressAlert(*goal);
                m_alertTimer = m_alertDisplaySecs;
                return;
            }
            m_alertQueue.erase(m_alertQueue.begin());
        }
        return;
    }
    const Goal* goal = m_alertQueue.empty() ? nullptr : GetGoal(m_alertQueue.front());
    // When the goal ends while its alert is up, the zeroed timer drops through both checks below,
    // so the alert is hidden in this same call.
    if (goal == nullptr || goal->IsComplete()) {
        m_alertTimer = 0.0f;
    } else {
        m_alertTimer -= platform::Time::DeltaTime();
    }
    if (m_alertTimer > 0.0f) {
        return;
    }
    if (goal != nullptr && !goal->IsComplete() && goal->IsTimedTask() && goal->GetTimeRemaining() > 0.0f) {
        // The alert shows the countdown of a timed task, so it stays while the window runs.
        m_alertTimer = kTimedAlertRecheckSecs;
        return;
    }
    Dialogs().HideProgressAlert(false);
    // The zero sends the next call back to the queue search, so a following alert appears one call
    // after this one was hidden.
    m_alertTimer = 0.0f;
    if (!m_alertQueue.empty()) {
        m_alertQueue.erase(m_alertQueue.begin());
    }
}

// The queue holds slot numbers, not goals, and each slot at most once. RunAlerts looks the goal up
// when its turn comes, so it shows whatever the slot holds by then.
void GoalManager::TriggerAlert(int slot) {
    if (std::find(m_alertQueue.begin(), m_alertQueue.end(), slot) == m_alertQueue.end()) {
        m_alertQueue.push_back(slot);
    }
}

void GoalManager::OnButtonGoal() {
    if (!m_isTutorial) {
        // Only the view is hidden; the timer and queue are left alone, so RunAlerts still counts
        // down and drops the entry in its usual way.
        Dialogs().HideProgressAlert(false);
        Dialogs().OpenStatus();
    } else if (Goal* goal = GetGoal(TutorialSlot)) {
        Dialogs().OpenDescription(*goal);
    }
}

void GoalManager::OnButtonGoalSlot(int slot) {
    if (Goal* goal = GetGoal(slot)) {
        Dialogs().OpenDescription(*goal);
    }
}

// Closing the status list counts as having seen the goals, so each slot loses its new mark before
// the button text is refreshed.
void GoalManager::OnGoalStatusHide() {
    for (GoalSlot& slot : m_goalSlots) {
        slot.m_isNew = false;
    }
    RefreshButtonText();
}

void GoalManager::OnGoalDescriptionHide() {
    HudPort::Get().EnableGoalButton(true, Motion::Animated);
    // The final tutorial goal ends when its description is closed, not by a step. It is stopped
    // before the dismissal is relayed below, so the relay runs when the tutorial is already over.
    if (m_isTutorial && m_goalSlots[TutorialSlot].IsGoalActive() &&
        m_goalSlots[TutorialSlot].IsFinalTutorialGoal()) {
        StopFinalTutorialGoal();
    }
    OnDismissGoalDialog();
}

// The order matters: the reward is looked up by the slot's active goal id and the closing actions
// need the Goal object, so both come before StopGoal.
void GoalManager::StopFinalTutorialGoal() {
    GiveReward(TutorialSlot);
    if (Goal* goal = GetGoal(TutorialSlot)) {
        goal->RunPostCompleteActions();
    }
    StopGoal(TutorialSlot);
    OnFinishedFinalTutorialGoal();
}

// Switches the manager from the tutorial to normal play. Level 1 matters beyond the display:
// RestoreWithoutRecord takes level 0 for the tutorial, so a city left at 0 would start it over if
// it had no goal record.
void GoalManager::OnFinishedFinalTutorialGoal() {
    m_goalSlots[TutorialSlot].ClearStartTimes();
    m_isTutorial = false;
    PauseResourceDemand(false);
    m_requestUIReset = true;
    GoalGamePort::Get().SetGameLevel(1);
    platform::Log::Info("GoalManager: tutorial complete");
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->TutorialComplete();
    }
}

void GoalManager::ForceGoalComplete(int slot) {
    if (slot < 0 || slot >= NumSlots) {
        return;
    }
    GoalSlot& held = m_goalSlots[static_cast<size_t>(slot)];
    if (!held.IsGoalActive()) {
        return;
    }
    // The final tutorial goal does not go through the completion states; it is paid, stopped and
    // followed by the end of the tutorial at once.
    if (m_isTutorial && slot == TutorialSlot && held.IsFinalTutorialGoal()) {
        Dialogs().Close(GoalDialog::Description, false);
        StopFinalTutorialGoal();
        return;
    }
    if (held.m_state == GoalState::Start1 || held.m_state == GoalState::Start2 ||
        held.m_state == GoalState::InProgress) {
        platform::Log::Warning(platform::Format("force goal complete: slot {0}", slot));
        // Only the state moves, and nothing is paid here. IsUnpaid counts Complete1 as owed, so a
        // snapshot taken now keeps the reward. Goals already in a completion state are left alone
        // and cannot be sent back to the first one.
        held.m_state = GoalState::Complete1;
    }
}

void GoalManager::AllowNextGoalNow(int slot) {
    if (slot < 0 || slot >= NumSlots) {
        return;
    }
    m_goalSlots[static_cast<size_t>(slot)].AllowNextGoalNow();
}

std::string GoalManager::GetDebugText() const {
    std::string text;
    for (int index = 0; index < NumSlots; ++index) {
        const GoalSlot& slot = m_goalSlots[static_cast<size_t>(index)];
        // A lock is reported only during the tutorial and not for the tutorial slot itself; any
        // other slot shows its goal or its wait.
        if (slot.IsLocked() && index != TutorialSlot && m_isTutorial) {
            text += platform::Format("Goal{0}: locked\n", index);
        } else if (slot.IsGoalActive()) {
            const Goal* goal = slot.m_activeGoal.Get();
            const bool complete = goal != nullptr && goal->IsComplete();
            text += platform::Format("Goal{0}: lvl {1}, bkt {2}, idx {3}, act {4}{5}\n", index,
                                     slot.m_activeGoalId.Level, slot.m_activeGoalId.Bucket,
                                     slot.m_activeGoalId.Index, goal != nullptr ? goal->ActionStep() : 0,
                                     complete ? " [complete]" : "");
        } else {
            // Rounding up keeps a wait of 0.4 seconds on show as 1, so the clock reads zero only
            // when no wait is left.
            const auto wait = static_cast<int64_t>(std::ceil(slot.GetSecsUntilNextGoal()));
            text += platform::Format("Goal{0} [wait {1}]\n", index,
                                     TimeString::Clock(wait, ClockType::XDaysIfNonZero_HHMMSS));
        }
    }
    return text;
}
