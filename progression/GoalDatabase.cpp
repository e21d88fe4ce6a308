/*
 * Builds the table of goals from the scene objects below this one and answers lookups by level,
 * bucket and index. Refresh walks the active level objects, AddLevel gathers each level's buckets,
 * and CollectGoals takes the goals of one bucket. Ids are positions in this table, so the order of
 * the objects and which of them are active decide what an id means. The table holds plain pointers
 * into the scene, so it has to be rebuilt when those objects change. The lookups build on one
 * another, each relying on the range check of the one before.
 */
#include "progression/GoalDatabase.h"

#include "core/Utils.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

// An inactive object is left out with everything below it, and the siblings after it move up one
// position, which changes their ids.
bool IsActive(const platform::Transform& object) {
    return object.GetGameObject()->ActiveInHierarchy();
}

// The first run of decimal digits of the name; none when it has none or it does not fit an int.
std::optional<int> LevelNumber(const std::string& name) {
    const auto isDigit = [](char c) {
        return c >= '0' && c <= '9';
    };
    // Only the first group of digits counts: "Level 12b3" gives 12, and a minus sign is passed
    // over, so "L-2" gives 2.
    const auto first = std::find_if(name.begin(), name.end(), isDigit);
    if (first == name.end()) {
        return std::nullopt;
    }
    const auto last = std::find_if_not(first, name.end(), isDigit);
    int value = 0;
    // from_chars needs plain pointers, hence the address of the first digit. The range holds
    // digits only, so the one possible failure is a number too large for an int.
    const auto [end, error] = std::from_chars(&*first, &*first + (last - first), value);
    (void)end;
    return error == std::errc() ? std::optional<int>(value) : std::nullopt;
}

// The GoalData components of the bucket's active children, in order; children without one are passed over.
GoalDatabase::Bucket CollectGoals(const platform::Transform& bucketObject) {
    GoalDatabase::Bucket goals;
    for (size_t i = 0; i < bucketObject.ChildCount(); ++i) {
        const platform::Transform& child = *bucketObject.GetChild(i);
        if (!IsActive(child)) {
            continue;
        }
        if (const GoalData* data = child.GetGameObject()->GetComponent<GoalData>()) {
            goals.push_back(data);
        }
    }
    return goals;
}

} // namespace

void GoalDatabase::Awake() {
    // The base call goes first because the check below relies on it having settled which object is
    // the instance. Another database object in the scene does not build a table.
    SceneSingleton::Awake();
    if (Instance == this) {
        Refresh();
    }
}

void GoalDatabase::Refresh() {
    m_goalData.clear();
    std::string summary;
    const platform::Transform& root = *GetTransform();
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        const platform::Transform& levelObject = *root.GetChild(i);
        if (IsActive(levelObject)) {
            AddLevel(levelObject, summary);
        }
    }
    if (!m_goalData.empty()) {
        platform::Log::Info(Utils::Format("Goal buckets for {0} goal levels:\n{1}", NumLevels(), summary));
    }
}

// A level's number only checks the order: the level takes the next position either way. A name without a
// number cannot be checked at all, so that level is left out rather than shifting every level after it.
void GoalDatabase::AddLevel(const platform::Transform& levelObject, std::string& summary) {
    const std::string& name = levelObject.GetGameObject()->GetName();
    const std::optional<int> number = LevelNumber(name);
    if (!number) {
        platform::Log::Error("goal level object [" + name + "] has no level number - skipped");
        return;
    }
    // With active objects "Level 0" and "Level 2", the second logs that level 1 was expected and
    // still becomes level 1.
    if (*number != NumLevels()) {
        platform::Log::Error(Utils::Format("expected goal level {0}", NumLevels()));
    }
    summary += name + ":";
    Level level;
    for (size_t i = 0; i < levelObject.ChildCount(); ++i) {
        const platform::Transform& bucketObject = *levelObject.GetChild(i);
        if (!IsActive(bucketObject)) {
            continue;
        }
        Bucket goals = CollectGoals(bucketObject);
        // Empty buckets take no position. If three active buckets hold 2, 0 and 1 goals, the last
        // one becomes bucket 1.
        if (goals.empty()) {
            continue;
        }
        summary += goals.size() == 1 ? std::string(" [1 goal]")
                                     : Utils::Format(" [{0} goals]", static_cast<int>(goals.size()));
        // The goals are moved away here, so their number has to be written to the summary before
        // this.
        level.push_back(std::move(goals));
    }
    const int buckets = static_cast<int>(level.size());
    summary += Utils::Format("  ....  {0} bucket{1}\n", buckets, buckets == 1 ? "" : "s");
    // Added even when it has no buckets, so that the levels after it keep their numbers.
    m_goalData.push_back(std::move(level));
}

int GoalDatabase::GetBucketCount(int goalLevel) const {
    if (goalLevel < 0 || goalLevel >= NumLevels()) {
        return 0;
    }
    return static_cast<int>(m_goalData[static_cast<size_t>(goalLevel)].size());
}

int GoalDatabase::GetGoalCount(int goalLevel, int goalBucket) const {
    // A level out of range has a bucket count of 0, so every bucket fails this test and the
    // indexing below is not reached.
    if (goalBucket < 0 || goalBucket >= GetBucketCount(goalLevel)) {
        return 0;
    }
    return static_cast<int>(
        m_goalData[static_cast<size_t>(goalLevel)][static_cast<size_t>(goalBucket)].size());
}

const GoalData* GoalDatabase::GetGoalData(GoalId goalId) const {
    // The goal count is 0 for a bad level or bucket, so this one test covers all three parts of
    // the id. In a bucket of 5 goals, index 4 is the last that gives a goal.
    if (goalId.Index < 0 || goalId.Index >= GetGoalCount(goalId.Level, goalId.Bucket)) {
        return nullptr;
    }
    return m_goalData[static_cast<size_t>(goalId.Level)][static_cast<size_t>(goalId.Bucket)]
                     [static_cast<size_t>(goalId.Index)];
}

bool GoalDatabase::IsFinalTutorialGoal(GoalId goalId) const {
    const int count = GetGoalCount(0, 0);
    // Without the check for a positive count, an empty tutorial would make an id with index -1
    // pass as its final goal.
    return count > 0 && goalId == GoalId{0, 0, count - 1};
}
