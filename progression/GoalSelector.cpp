#include "progression/GoalSelector.h"

#include <algorithm>

void GoalSelector::Init(int level, int bucket, int goalCount, const std::vector<bool>* used) {
    m_currentLevel = level;
    m_currentBucket = bucket;
    if (used != nullptr) {
        m_usedGoals = *used;
        return;
    }
    m_usedGoals.assign(static_cast<size_t>(std::max(goalCount, 0)), false);
}

GoalSelector GoalSelector::Clone(const GoalSelector& source) {
    GoalSelector copy;
    copy.m_currentLevel = source.m_currentLevel;
    copy.m_currentBucket = source.m_currentBucket;
    copy.m_usedGoals = source.m_usedGoals;
    return copy;
}

bool GoalSelector::IsCurrentBucketFinished() const {
    return std::all_of(m_usedGoals.begin(), m_usedGoals.end(), [](bool used) { return used; });
}

int GoalSelector::GetNextGoalIndex() const {
    const auto found = std::find(m_usedGoals.begin(), m_usedGoals.end(), false);
    return found == m_usedGoals.end() ? -1 : static_cast<int>(found - m_usedGoals.begin());
}

GoalId GoalSelector::GetNextGoalId(int targetSlot) {
    (void)targetSlot;
    const int index = GetNextGoalIndex();
    if (index < 0) {
        return GoalId{};
    }
    m_usedGoals[static_cast<size_t>(index)] = true;
    return GoalId{m_currentLevel, m_currentBucket, index};
}
