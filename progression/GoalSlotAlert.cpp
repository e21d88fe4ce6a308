/*
 * Holds one dialog request for a goal until the scheduler fires it, and disarms before telling the
 * goal manager, so the callback may arm anew.
 */
#include "progression/GoalSlotAlert.h"

#include "progression/Goal.h"
#include "progression/GoalManager.h"

void GoalSlotAlert::Arm(Goal* goal) {
    m_goal = goal;
    m_armed = true;
}

void GoalSlotAlert::Disarm() {
    m_goal = nullptr;
    m_armed = false;
}

void GoalSlotAlert::Fire() {
    Goal* goal = m_goal.Get();
    const bool armed = m_armed;
    Disarm();
    if (armed && goal != nullptr && GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnSlotAlert(m_slot, m_kind, *goal);
    }
}
