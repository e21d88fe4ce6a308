#pragma once

#include "core/GoalId.h"
#include "platform/storage/JsonRecord.h"
#include "progression/GoalGroup.h"
#include "progression/GoalSlot.h"

#include <span>
#include <vector>

// Chooses the next goal: walks the goal database level by level and bucket by bucket and remembers which
// goals of the current bucket it has handed out, keeping a slot away from the goals and goal groups the
// other slots run. Only level, bucket and the used flags are saved.
class GoalSelector {
public:
    int m_currentLevel = -1;
    int m_currentBucket = 0;
    std::vector<bool> m_usedGoals;
    // Rebuilt at every draw.
    std::vector<GoalId> m_excludeGoalIds;
    std::vector<GoalGroup> m_excludeGoalGroups;

    // Points the selector at the level and bucket (wrapped into the level's buckets) with fresh flags, or
    // with those of `used` as far as they fit. A level without buckets or a bucket without goals is logged
    // and leaves the selector as it was.
    void Init(int level, int bucket, const std::vector<bool>* used = nullptr);
    static GoalSelector Clone(const GoalSelector& source);
    // True for an empty list.
    bool IsCurrentBucketFinished() const;
    // A goal of the current bucket not yet handed out, or -1: the first free one from index 0 at level 0,
    // else from a random index (global generator).
    int GetNextGoalIndex() const;
    // The goal slot `targetSlot` gets next, among `slots` (the manager's, slot 0 first), marked handed out.
    // None when the bucket holds no goal at all.
    GoalId GetNextGoalId(int targetSlot, std::span<const GoalSlot> slots);

    PLATFORM_JSON_RECORD(GoalSelector, m_currentLevel, m_currentBucket, m_usedGoals);

private:
    void CollectExclusions(int targetSlot, std::span<const GoalSlot> slots);
    bool IsExcluded(GoalId id) const;
    // Marks the next free goal handed out; none when no index is free.
    GoalId TakeNextGoal();
    GoalId Fallback(int targetSlot, const GoalSelector& before);
};
