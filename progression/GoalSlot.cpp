/*
 * Limits how often a slot may start a goal, with a fixed-length list of start times in which each
 * new start replaces the oldest. The wait is how far that oldest start still lies inside the
 * window, measured in city life time. A slot without entries, from a limit of 0 or less, keeps no
 * record and has no wait.
 */
#include "progression/GoalSlot.h"

#include "progression/Goal.h"
#include "progression/GoalDatabase.h"
#include "services/GameTime.h"

#include <algorithm>

namespace {

double CityLifeTimeNow() {
    return GameTime::Instance != nullptr ? GameTime::Instance->CityLifeTime() : 0.0;
}

} // namespace

GoalSlot::GoalSlot(int goalLimit, int goalLimitMinutes) : m_windowSeconds(goalLimitMinutes * 60) {
    m_startTimes.assign(static_cast<size_t>(std::max(goalLimit, 0)), ClearedStartTime());
}

bool GoalSlot::IsFinalTutorialGoal() const {
    return GoalDatabase::Instance != nullptr && GoalDatabase::Instance->IsFinalTutorialGoal(m_activeGoalId);
}

void GoalSlot::CheckValues() const {
    if (Goal* goal = m_activeGoal.Get()) {
        goal->CheckValues();
    }
}

void GoalSlot::ClearStartTimes() {
    std::fill(m_startTimes.begin(), m_startTimes.end(), ClearedStartTime());
}

void GoalSlot::CopyStartTimesFrom(std::span<const double> source, double cityLifeTime) {
    const size_t count = std::min(source.size(), m_startTimes.size());
    for (size_t i = 0; i < count; ++i) {
        m_startTimes[i] = std::min(source[i], cityLifeTime);
    }
}

int GoalSlot::IndexOfOldestStartTime() const {
    const auto oldest = std::min_element(m_startTimes.begin(), m_startTimes.end());
    return oldest == m_startTimes.end() ? -1 : static_cast<int>(oldest - m_startTimes.begin());
}

void GoalSlot::SetStartTime(double startTime) {
    const int oldest = IndexOfOldestStartTime();
    if (oldest >= 0) {
        m_startTimes[static_cast<size_t>(oldest)] = startTime;
    }
}

float GoalSlot::GetSecsUntilNextGoal(double cityLifeTime) const {
    const int oldest = IndexOfOldestStartTime();
    if (oldest < 0) {
        return 0.0f;
    }
    // With a 60 minute window and the oldest start at 1000, a clock of 2000 puts the window start
    // at -1600 and the wait at 2600 seconds. A cleared entry of -3600 gives 0 from clock 0 on.
    const double wait = m_startTimes[static_cast<size_t>(oldest)] - GetWindowStartTime(cityLifeTime);
    return static_cast<float>(std::max(wait, 0.0));
}

double GoalSlot::GetWindowStartTime() const {
    return GetWindowStartTime(CityLifeTimeNow());
}

float GoalSlot::GetSecsUntilNextGoal() const {
    return GetSecsUntilNextGoal(CityLifeTimeNow());
}

void GoalSlot::AllowNextGoalNow() {
    SetStartTime(ClearedStartTime());
}
