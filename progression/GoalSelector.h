#pragma once

#include "core/GoalId.h"
#include "platform/storage/JsonRecord.h"

#include <vector>

// Chooses the next goal: walks the goal database level by level and bucket by bucket and remembers which
// goals of the current bucket it has handed out. Only level, bucket and the used flags are saved.
class GoalSelector {
public:
    int m_currentLevel = -1;
    int m_currentBucket = 0;
    std::vector<bool> m_usedGoals;

    // Fresh flags of `goalCount` entries, or the given ones when `used` is not null.
    void Init(int level, int bucket, int goalCount, const std::vector<bool>* used = nullptr);
    static GoalSelector Clone(const GoalSelector& source);
    // True for an empty list.
    bool IsCurrentBucketFinished() const;
    // A goal of the current bucket not yet handed out, or -1.
    int GetNextGoalIndex() const;
    // Marks the goal handed out; an invalid id when the bucket is finished.
    GoalId GetNextGoalId(int targetSlot);

    PLATFORM_JSON_RECORD(GoalSelector, m_currentLevel, m_currentBucket, m_usedGoals);
};
