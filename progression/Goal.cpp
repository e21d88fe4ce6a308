/*
 * Runs one goal by feeding its scripts to a GoalScript and keeping the state those scripts work
 * on: the current step, the counts and the time window. Init copies the scripts from the goal
 * database, restores saved counts and starts the main script; Update then ticks it every frame.
 * Game events reach the goal between ticks and either set the done flag or raise the count through
 * AddCount or AddInTimeWindow. The post-complete script shares the same GoalScript, so the main
 * one is stopped before it starts.
 */
#include "progression/Goal.h"

#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "progression/GoalActionType.h"
#include "progression/GoalDatabase.h"
#include "progression/GoalManager.h"

#include <algorithm>
#include <limits>

namespace {

// The highest count any counted step of the script waits for; a script without one bounds nothing.
int LargestCountedTarget(const std::vector<GoalAction>& actions) {
    // Starting from 0 keeps the result from being negative, which the clamps in Init need, since
    // their upper bound may not lie below 0.
    int largest = 0;
    bool counted = false;
    for (const GoalAction& step : actions) {
        if (StepKindOf(step.type) == GoalStepKind::Counted) {
            largest = std::max(largest, GoalScript::CountedTarget(step));
            counted = true;
        }
    }
    return counted ? largest : std::numeric_limits<int>::max();
}

} // namespace

void Goal::Init(int slot, GoalId goalId, int progressCount, int progressCountX, int progressCountY) {
    m_slot = slot;
    m_goalId = goalId;
    const GoalData* data =
        GoalDatabase::Instance != nullptr ? GoalDatabase::Instance->GetGoalData(goalId) : nullptr;
    m_goalData = data;
    if (data != nullptr) {
        m_goalActions[kMainScript] = data->m_actions;
        m_goalActions[kPostCompleteScript] = data->m_postCompleteActions;
    } else {
        platform::Log::Error("Goal.Init(): no goal data for goal " + goalId.ToString());
    }
    m_actionDone = false;
    m_cameraMoved = false;
    // A count only grows from 0 up to its target, so one outside that range comes from a broken save.
    const int largest = LargestCountedTarget(m_goalActions[kMainScript]);
    // With a largest target of 5, a saved 9 becomes 5 and a saved -2 becomes 0.
    m_count = std::clamp(progressCount, 0, largest);
    // Nothing has been gained yet in this run, so the count before and the count now start out
    // equal.
    m_prevCount = m_count;
    m_countX = std::clamp(progressCountX, 0, largest);
    m_countY = std::clamp(progressCountY, 0, largest);
    RunActions(kMainScript);
}

void Goal::RunActions(int index) {
    m_script.Start(*this, index);
}

void Goal::RunPostCompleteActions() {
    m_script.Stop();
    RunActions(kPostCompleteScript);
}

void Goal::Update() {
    m_script.Tick(*this);
}

void Goal::OnDestroy() {
    m_script.Stop();
}

bool Goal::IsScriptDone(int index) const {
    // The step index has passed the last step. An empty script is done at step 0, so a goal
    // without data counts as complete at once.
    return m_actionStep[static_cast<size_t>(index)] >=
           static_cast<int>(m_goalActions[static_cast<size_t>(index)].size());
}

void Goal::AddCount(int amount) {
    if (amount < 1) {
        return;
    }
    // Remembers the value before this gain, so the size of the last change can be told from the
    // two counts.
    m_prevCount = m_count;
    // Both are at least 0, so the room left cannot overflow, and a count above the target comes back to it.
    m_count = amount < m_target - m_count ? m_count + amount : m_target;
    // With a target of 10 and a count of 8, an amount of 1 gives 9 and an alert, while 5 gives 10
    // and none.
    if (m_count < m_target && GoalManager::Instance != nullptr) {
        GoalManager::Instance->TriggerAlert(m_slot);
    }
}

// The last moment still belongs to the window: started at 100 with y at 30, it runs up to and
// including 130.
bool Goal::IsWindowRunning(float now) const {
    return m_startTime != 0.0f && m_currentGoalAction &&
           now <= m_startTime + static_cast<float>(m_currentGoalAction->y);
}

void Goal::RestartWindow(float now) {
    m_count = 0;
    m_prevCount = 0;
    m_startTime = now;
}

void Goal::AddInTimeWindow(int amount) {
    const float now = platform::Time::ScaledTime();
    // The window must be reopened before the amount is added, or the reset would wipe it out. If a
    // window of 30 seconds began at 100 with 3 counted, a gain of 1 at 140 starts a new window
    // with a count of 1.
    if (!IsWindowRunning(now)) {
        RestartWindow(now);
    }
    AddCount(amount);
}

void Goal::CheckValues() {
    if (!IsTimedTask()) {
        return;
    }
    const float now = platform::Time::ScaledTime();
    if (!IsWindowRunning(now)) {
        RestartWindow(now);
    }
}

bool Goal::IsImplemented() const {
    return m_currentGoalAction && m_currentGoalAction->type != GoalActionType::WaitForever;
}

bool Goal::IsTutorialSuperchargeAllowed() const {
    return IsRunning(GoalActionType::WaitForSupercharge_WorkplacePower) ||
           IsRunning(GoalActionType::WaitForSupercharge_WorkplaceFood) ||
           IsRunning(GoalActionType::WaitForSupercharge_WorkplaceRoads) ||
           IsRunning(GoalActionType::WaitForSupercharge_WorkplaceAny) ||
           IsRunning(GoalActionType::WaitForPowerBuildingStatus);
}

bool Goal::IsTimedTask() const {
    return m_currentGoalAction && IsTimedGoalKind(m_currentGoalAction->type);
}

float Goal::GetTimeRemaining() const {
    if (!m_currentGoalAction) {
        return 0.0f;
    }
    // Falls below 0 once the window has passed: started at 100 with y at 30, it gives 10 at 120
    // and -5 at 135.
    return m_startTime + static_cast<float>(m_currentGoalAction->y) - platform::Time::ScaledTime();
}

int Goal::GetTotalTime() const {
    return m_currentGoalAction ? m_currentGoalAction->y : 0;
}

bool Goal::IsRunning(GoalActionType type) const {
    return m_currentGoalAction && m_currentGoalAction->type == type;
}

void Goal::MarkDoneIf(GoalActionType type) {
    // An event that arrives while another step is running is dropped here, not kept for a later
    // step.
    if (IsRunning(type)) {
        m_actionDone = true;
    }
}
