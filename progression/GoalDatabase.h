#pragma once

#include "core/GoalId.h"
#include "platform/scene/SceneSingleton.h"
#include "progression/GoalData.h"

#include <vector>

// Every goal of the game as a table of levels, each a list of buckets, each an ordered list of goals,
// gathered from the objects below this one: level objects, their bucket objects, and the goal objects with
// a GoalData. Level 0, bucket 0 is the tutorial. The table refers to the scene's GoalData components; it
// does not own them. A scene singleton.
class GoalDatabase : public platform::SceneSingleton<GoalDatabase> {
public:
    using Bucket = std::vector<const GoalData*>;
    using Level = std::vector<Bucket>;

    int NumLevels() const { return static_cast<int>(m_goalData.size()); }
    // 0 for a level out of range.
    int GetBucketCount(int goalLevel) const;
    // 0 for a level or bucket out of range.
    int GetGoalCount(int goalLevel, int goalBucket) const;
    // Null for an id out of range.
    const GoalData* GetGoalData(GoalId goalId) const;
    // The last goal of level 0, bucket 0.
    bool IsFinalTutorialGoal(GoalId goalId) const;
    // Builds the table anew from the objects below.
    void Refresh();

    void Awake() override;

private:
    void AddLevel(const platform::Transform& levelObject, std::string& summary);

    std::vector<Level> m_goalData;
};
