/*
 * Draws goals from the current bucket of the goal database and moves to the level's next bucket
 * when it is used up. GetNextGoalId copies the selector, lists the goals and groups running in the
 * other slots, then draws until a goal clashes with neither. Each drawn goal is marked used, also
 * when it is skipped. If a round of the buckets brings nothing, Fallback goes back to the copy and
 * accepts a clash. Init must have set a level before the first draw.
 */
#include "progression/GoalSelector.h"

#include "core/Utils.h"
#include "platform/math/Random.h"
#include "platform/scene/Log.h"
#include "platform/text/EnumNames.h"
#include "progression/GoalDatabase.h"

#include <algorithm>

namespace {

const GoalDatabase* Database() {
    return GoalDatabase::Instance;
}

int BucketCount(int level) {
    return Database() != nullptr ? Database()->GetBucketCount(level) : 0;
}

int GoalCount(int level, int bucket) {
    return Database() != nullptr ? Database()->GetGoalCount(level, bucket) : 0;
}

const GoalData* Data(GoalId id) {
    return Database() != nullptr ? Database()->GetGoalData(id) : nullptr;
}

GoalGroup GroupOf(GoalId id) {
    const GoalData* data = Data(id);
    return data != nullptr ? data->m_group : GoalGroup::None;
}

std::string GoalLine(int slot, GoalId id) {
    const GoalData* data = Data(id);
    return Utils::Format("slot {0}: GoalId={1} Group=[{2}] Title=[{3}]", slot, id.ToString(),
                         platform::EnumToString(GroupOf(id)), data != nullptr ? data->m_title : "");
}

} // namespace

void GoalSelector::Init(int level, int bucket, const std::vector<bool>* used) {
    const int bucketCount = BucketCount(level);
    if (bucketCount <= 0) {
        platform::Log::Error(Utils::Format("no goals for level {0}", level));
        return;
    }
    if (level != m_currentLevel) {
        platform::Log::Info(Utils::Format("setting goal level {0}", level));
    }
    // The remainder of a negative number can be negative, hence the second step: with 3 buckets, 3
    // wraps to 0, while -1 stays -1 at first and then becomes 2. The return above keeps the
    // divisor from being zero.
    const int wrapped = ((bucket % bucketCount) + bucketCount) % bucketCount;
    const int goalCount = GoalCount(level, wrapped);
    if (goalCount <= 0) {
        platform::Log::Error(Utils::Format("no goals found in goal bucket {0} of level {1}", wrapped, level));
        return;
    }
    m_currentLevel = level;
    m_currentBucket = wrapped;
    m_usedGoals.assign(static_cast<size_t>(goalCount), false);
    if (used == nullptr) {
        return;
    }
    if (static_cast<int>(used->size()) != goalCount) {
        platform::Log::Warning(
            Utils::Format("GoalSelector.Init(level {0}, bucket {1}) - goal count has changed from {2} to {3}",
                          level, wrapped, static_cast<int>(used->size()), goalCount));
    }
    // Flags go by position: 5 saved flags in a bucket of 7 leave the last two goals free, and
    // surplus ones are dropped.
    std::copy_n(used->begin(), std::min(used->size(), m_usedGoals.size()), m_usedGoals.begin());
}

// The exclusion lists are left out, as each draw rebuilds them.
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
    const int count = static_cast<int>(m_usedGoals.size());
    if (count == 0) {
        return -1;
    }
    const int first = m_currentLevel == 0 ? 0 : platform::Random::Range(0, count);
    for (int step = 0; step < count; ++step) {
        // With 4 goals and a start at 2 the order is 2, 3, 0, 1, so no index is tried twice.
        const int index = (first + step) % count;
        if (!m_usedGoals[static_cast<size_t>(index)]) {
            return index;
        }
    }
    return -1;
}

GoalId GoalSelector::TakeNextGoal() {
    const int index = GetNextGoalIndex();
    if (index < 0) {
        return GoalId::None();
    }
    m_usedGoals[static_cast<size_t>(index)] = true;
    return GoalId{m_currentLevel, m_currentBucket, index};
}

void GoalSelector::CollectExclusions(int targetSlot, std::span<const GoalSlot> slots) {
    m_excludeGoalIds.clear();
    m_excludeGoalGroups.clear();
    std::string text = "GetNextGoalId() -> existing goals:\n";
    int count = 0;
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        // The target slot's own goal does not count, so its group may be drawn again at once.
        if (static_cast<int>(slot) == targetSlot || !slots[slot].IsGoalActive()) {
            continue;
        }
        const GoalId id = slots[slot].m_activeGoalId;
        m_excludeGoalIds.push_back(id);
        const GoalGroup group = GroupOf(id);
        // None is kept off the list; otherwise one running goal without a group would shut out all
        // others without one.
        if (group != GoalGroup::None && std::find(m_excludeGoalGroups.begin(), m_excludeGoalGroups.end(),
                                                  group) == m_excludeGoalGroups.end()) {
            m_excludeGoalGroups.push_back(group);
        }
        text += GoalLine(static_cast<int>(slot), id) + "\n";
        ++count;
    }
    platform::Log::Info(text + Utils::Format("({0})", count));
}

bool GoalSelector::IsExcluded(GoalId id) const {
    const GoalGroup group = GroupOf(id);
    return std::find(m_excludeGoalIds.begin(), m_excludeGoalIds.end(), id) != m_excludeGoalIds.end() ||
           std::find(m_excludeGoalGroups.begin(), m_excludeGoalGroups.end(), group) !=
               m_excludeGoalGroups.end();
}

GoalId GoalSelector::GetNextGoalId(int targetSlot, std::span<const GoalSlot> slots) {
    // Taken before the search, which spends flags and changes buckets.
    const GoalSelector before = Clone(*this);
    CollectExclusions(targetSlot, slots);
    const int bucketCount = BucketCount(m_currentLevel);
    int switches = 0;
    while (true) {
        if (IsCurrentBucketFinished()) {
            Init(m_currentLevel, m_currentBucket + 1);
            // Each draw marks one goal, so a bucket runs out in the end and the loop cannot go on
            // forever. With 3 buckets the third switch is back at the starting bucket; what was
            // left of it and the other two have then been tried.
            if (++switches >= bucketCount) {
                return Fallback(targetSlot, before);
            }
            platform::Log::Info(Utils::Format("switching to goal bucket {0} (game level {1})",
                                              m_currentBucket, m_currentLevel));
        }
        const GoalId id = TakeNextGoal();
        // A bucket that could not be entered keeps its spent flags: there is nothing left to draw from.
        if (!id.IsValid()) {
            return Fallback(targetSlot, before);
        }
        if (!IsExcluded(id)) {
            platform::Log::Info("new goal:\n" + GoalLine(targetSlot, id));
            return id;
        }
        const GoalData* data = Data(id);
        platform::Log::Info(Utils::Format(
            "skipping goal to avoid duplicate goals: GoalId={0} Group=[{1}] Title=[{2}]", id.ToString(),
            platform::EnumToString(GroupOf(id)), data != nullptr ? data->m_title : ""));
    }
}

GoalId GoalSelector::Fallback(int targetSlot, const GoalSelector& before) {
    platform::Log::Error("unable to select next goal while avoiding duplicate goals");
    // The level needs no restoring, as the search stays within it. The restored flags make goals
    // skipped in the search free again, and the next free one is taken without asking IsExcluded,
    // so it may repeat a goal or group of another slot.
    m_currentBucket = before.m_currentBucket;
    m_usedGoals = before.m_usedGoals;
    if (IsCurrentBucketFinished()) {
        Init(m_currentLevel, m_currentBucket + 1);
    }
    const GoalId id = TakeNextGoal();
    if (!id.IsValid()) {
        platform::Log::Error(Utils::Format("no goal left to hand out at level {0}", m_currentLevel));
        return id;
    }
    platform::Log::Info("new goal:\n" + GoalLine(targetSlot, id));
    return id;
}
