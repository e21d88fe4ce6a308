#pragma once

#include "core/GoalId.h"
#include "platform/scene/Ref.h"
#include "platform/text/EnumNames.h"

#include <cstdint>
#include <span>
#include <vector>

class Goal;

// Where a slot's goal is in its life; Off when the slot holds none.
enum class GoalState : int32_t {
    Off = 0,
    Start1 = 1,
    Start2 = 2,
    InProgress = 3,
    Complete1 = 4,
    Complete2 = 5,
    Complete3 = 6,
    Complete4 = 7,
};

PLATFORM_ENUM_MEMBERS(GoalState, Off, Start1, Start2, InProgress, Complete1, Complete2, Complete3, Complete4);

// One of the goal manager's three places for a goal, with its rate limit: the city life times at which its
// most recent goals started. A slot may start a goal once its oldest start lies a whole window back. The
// goal manager alone changes the state, the goal, the lock and the new flag.
class GoalSlot {
public:
    std::vector<double> m_startTimes;
    int m_windowSeconds = 0;
    GoalState m_state = GoalState::Off;
    GoalId m_activeGoalId;
    platform::Ref<Goal> m_activeGoal;
    bool m_isLocked = true;
    bool m_isNew = false;

    GoalSlot(int goalLimit, int goalLimitMinutes);

    bool IsGoalActive() const { return m_state != GoalState::Off; }
    bool IsLocked() const { return m_isLocked; }
    bool IsNew() const { return m_isNew; }
    bool IsFinalTutorialGoal() const;
    // Restarts a timed goal's window once it has run out; nothing without a goal.
    void CheckValues() const;

    void ClearStartTimes();
    // Copies as many leading entries as the slot has. A start later than `cityLifeTime` (a broken save or
    // a clock set back) would hold the slot beyond its window, so it is taken as a start at that time.
    void CopyStartTimesFrom(std::span<const double> source, double cityLifeTime);
    // Of equal oldest entries the first.
    int IndexOfOldestStartTime() const;
    // Writes over the oldest entry.
    void SetStartTime(double startTime);
    double GetWindowStartTime(double cityLifeTime) const { return cityLifeTime - m_windowSeconds; }
    // 0 once the slot may start a goal.
    float GetSecsUntilNextGoal(double cityLifeTime) const;
    // The two above at the city's clock now.
    double GetWindowStartTime() const;
    float GetSecsUntilNextGoal() const;
    // Frees the oldest entry, so the slot may start a goal at once.
    void AllowNextGoalNow();

private:
    double ClearedStartTime() const { return -static_cast<double>(m_windowSeconds); }
};
