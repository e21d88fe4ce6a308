// The goal manager's snapshot, validity, restore and resets.
#include "buildings/Resource.h"
#include "core/GameContext.h"
#include "platform/scene/Log.h"
#include "platform/text/Format.h"
#include "progression/Goal.h"
#include "progression/GoalDatabase.h"
#include "progression/GoalDialogsPort.h"
#include "progression/GoalManager.h"
#include "progression/HudPort.h"
#include "services/GameTime.h"

#include <algorithm>

namespace {

const GoalDatabase* Database() {
    return GoalDatabase::Instance;
}

// Without a game context the level reads as 0, which RestoreWithoutRecord takes as a city still in
// the tutorial.
int GameLevel() {
    return GameContext::Instance != nullptr ? GameContext::Instance->GameLvl() : 0;
}

void PauseResourceDemand(bool paused) {
    if (Resource::Instance != nullptr) {
        Resource::Instance->ResourceDemandPaused = paused;
    }
}

// The highest goal level with buckets that the city has reached, else 0.
int HighestGoalLevel(int gameLevel) {
    if (Database() == nullptr) {
        return 0;
    }
    // Starts at the city's level or the database's last one, whichever is lower. At game level 12
    // with 10 levels the search begins at 9; if 9 has no buckets and 8 has some, the answer is 8.
    // Level 0 belongs to the tutorial, so it is only the fallback.
    for (int level = std::min(gameLevel, Database()->NumLevels() - 1); level > 0; --level) {
        if (Database()->GetBucketCount(level) > 0) {
            return level;
        }
    }
    return 0;
}

// Tells whether a reward is still owed. The first three completion states owe it whatever the goal
// says; a started goal owes it once its own work is complete, even if the slot's state has not
// caught up. Complete4 counts as paid, so a snapshot taken then does not pay twice.
bool IsUnpaid(GoalState state, const Goal* goal) {
    switch (state) {
    case GoalState::Complete1:
    case GoalState::Complete2:
    case GoalState::Complete3:
        return true;
    case GoalState::Start1:
    case GoalState::Start2:
    case GoalState::InProgress:
        return goal != nullptr && goal->IsComplete();
    case GoalState::Off:
    case GoalState::Complete4:
        return false;
    }
    return false;
}

} // namespace

// A tutorial record is always usable: missing or outdated used flags are rebuilt from the goal it saved, so
// a load never throws away the player's city.
bool GoalManager::IsSnapshotValid(const Snapshot* /*data*/) const {
    return true;
}

// Uses the saved flags as they are only if they belong to level 0 and their number equals the
// current goal count. Otherwise, a tutorial of another length for instance, they are rebuilt from
// the furthest index known.
std::vector<bool> GoalManager::TutorialUsedFlags(const Snapshot& data) const {
    const int count = Database() != nullptr ? Database()->GetGoalCount(0, 0) : 0;
    const std::vector<bool>& saved = data.Selector.m_usedGoals;
    if (data.Selector.m_currentLevel == 0 && static_cast<int>(saved.size()) == count) {
        return saved;
    }
    // Every tutorial goal up to the furthest one reached counts as handed out.
    int furthest = -1;
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i]) {
            furthest = static_cast<int>(i);
        }
    }
    const GoalId held =
        data.Slots && !data.Slots->empty() ? data.Slots->front().ActiveGoalId : GoalId::None();
    if (held.Level == 0 && held.Bucket == 0) {
        furthest = std::max(furthest, held.Index);
    }
    platform::Log::Warning(platform::Format(
        "GoalManager.Restore(): rebuilt the tutorial's used goals up to index {0}", furthest));
    std::vector<bool> flags(static_cast<size_t>(std::max(count, 0)), false);
    // With 8 goals, 5 saved flags of which index 2 is the last set, and goal 4 held, furthest is
    // 4: flags 0 to 4 become true and 5 to 7 stay false. The test against count covers a saved
    // index beyond a now shorter tutorial; a furthest of -1 sets none.
    for (int i = 0; i <= furthest && i < count; ++i) {
        flags[static_cast<size_t>(i)] = true;
    }
    return flags;
}

// Writes each slot in one of three forms: a goal whose reward is owed, a goal under way with its
// counts, or start times alone. Start times are written in all three, since the wait for the next
// goal hangs on them.
GoalManager::Snapshot GoalManager::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.Slots.emplace();
    for (const GoalSlot& slot : m_goalSlots) {
        Snapshot::SlotData data;
        data.StartTimes = slot.m_startTimes;
        const Goal* goal = slot.m_activeGoal.Get();
        // Tested first because a goal can be complete while its state still reads as started. The
        // counts stay at zero, as RestoreSlots pays this goal and does not start it again.
        if (goal != nullptr && IsUnpaid(slot.m_state, goal)) {
            data.ActiveGoalId = slot.m_activeGoalId;
            data.PendingReward = true;
        } else if (goal != nullptr && slot.IsGoalActive() && slot.m_state <= GoalState::InProgress) {
            data.ActiveGoalId = slot.m_activeGoalId;
            data.ProgressCount = goal->ProgressCount();
            data.ProgressCountX = goal->ProgressCountX();
            data.ProgressCountY = goal->ProgressCountY();
            data.IsNew = slot.m_isNew;
        }
        snapshot.Slots->push_back(data);
    }
    snapshot.IsTutorial = m_isTutorial;
    snapshot.Selector = GoalSelector::Clone(m_goalSelector);
    return snapshot;
}

// All checks come before the first change, so a false return leaves the manager untouched. Once
// they pass, a damaged or locked slot is skipped on its own and the rest are still restored.
bool GoalManager::RestoreSlots(const Snapshot& data) {
    if (!data.Slots || data.Slots->size() < NumSlots) {
        return false;
    }
    const bool tutorial = data.IsTutorial;
    // An absent selector reads as level -1. Normal play cannot go on from that, but the tutorial
    // can, because TutorialUsedFlags rebuilds what it needs.
    if (!tutorial && data.Selector.m_currentLevel < 0) {
        return false;
    }
    for (int index = 0; index < NumSlots; ++index) {
        // Fewer saved start times than the slot holds refuses the whole record; a longer list
        // passes.
        if ((*data.Slots)[static_cast<size_t>(index)].StartTimes.size() <
            m_goalSlots[static_cast<size_t>(index)].m_startTimes.size()) {
            return false;
        }
    }
    m_isTutorial = tutorial;
    PauseResourceDemand(m_isTutorial);
    if (m_isTutorial) {
        const std::vector<bool> used = TutorialUsedFlags(data);
        m_goalSelector.Init(0, 0, &used);
    } else {
        m_goalSelector.Init(data.Selector.m_currentLevel, data.Selector.m_currentBucket,
                            &data.Selector.m_usedGoals);
    }
    m_tutorialWaitTimer = m_isTutorial ? m_tutorialSecsBetweenGoals : 0.0f;
    m_requestUIReset = !m_isTutorial;
    const double now = GameTime::Instance != nullptr ? GameTime::Instance->CityLifeTime() : 0.0;
    for (int index = 0; index < NumSlots; ++index) {
        const Snapshot::SlotData& saved = (*data.Slots)[static_cast<size_t>(index)];
        GoalSlot& slot = m_goalSlots[static_cast<size_t>(index)];
        // Copied before the goal is looked at, so a slot that ends up empty below, whether
        // dropped, paid or locked, still keeps its waits.
        slot.CopyStartTimesFrom(saved.StartTimes, now);
        slot.m_isLocked = index != TutorialSlot && m_isTutorial;
        platform::Log::Info(platform::Format("GoalManager.Restore(): goalSlot[{0}] {1}locked", index,
                                             slot.m_isLocked ? "" : "un"));
        if (!saved.ActiveGoalId.IsValid()) {
            // An id equal to None is simply an empty slot; only other invalid ids are logged as
            // damage.
            if (saved.ActiveGoalId != GoalId::None()) {
                platform::Log::Warning(
                    platform::Format("GoalManager.Restore(): dropped the damaged goalId {0} - goalSlot[{1}]",
                                     saved.ActiveGoalId.ToString(), index));
            }
            continue;
        }
        // Comes before the lock check, so a reward that is owed gets paid even for a slot the
        // tutorial keeps locked.
        if (saved.PendingReward.value_or(false)) {
            platform::Log::Info(platform::Format(
                "GoalManager.Restore(): paying the reward of goalId ({0}, {1}, {2}) - goalSlot[{3}]",
                saved.ActiveGoalId.Level, saved.ActiveGoalId.Bucket, saved.ActiveGoalId.Index, index));
            PayReward(saved.ActiveGoalId);
            continue;
        }
        if (slot.m_isLocked) {
            platform::Log::Warning(platform::Format(
                "GoalManager.Restore(): not starting goalId ({0}, {1}, {2}) - goalSlot[{3}] is locked",
                saved.ActiveGoalId.Level, saved.ActiveGoalId.Bucket, saved.ActiveGoalId.Index, index));
            continue;
        }
        // The saved new mark is put back only after the goal has started, so it replaces whatever
        // value the start left in the slot.
        if (StartGoal(index, saved.ActiveGoalId, saved.ProgressCount, saved.ProgressCountX,
                      saved.ProgressCountY)) {
            slot.m_isNew = saved.IsNew;
        }
    }
    // Waits until all slots are done: it reads the goal just started in the tutorial slot, and a
    // pending reward paid in the loop may already have sent a truck.
    if (m_isTutorial) {
        OfferTutorialDeliveryAgain();
    }
    RefreshButtonText();
    return true;
}

void GoalManager::RestoreWithoutRecord() {
    m_isTutorial = GameLevel() == 0;
    PauseResourceDemand(m_isTutorial);
    m_goalSelector.Init(m_isTutorial ? 0 : HighestGoalLevel(GameLevel()), 0);
    m_tutorialWaitTimer = 0.0f;
    m_requestUIReset = !m_isTutorial;
    RefreshButtonText();
}

// Both ways out begin from a reset manager. A record without slots counts as nothing saved and
// brings no warning; one that RestoreSlots refuses is logged, and the city's level then decides
// where goals begin.
void GoalManager::Restore(const Snapshot* data) {
    Reset();
    if (data != nullptr && data->Slots) {
        if (RestoreSlots(*data)) {
            return;
        }
        platform::Log::Warning("GoalManager.Restore(): the record cannot be applied; starting afresh");
        Reset();
    }
    RestoreWithoutRecord();
}

void GoalManager::ResetForNewGame() {
    Reset();
    m_goalSelector.Init(0, 0);
    m_isTutorial = true;
    PauseResourceDemand(true);
    // Reset has just set this request, so it must be cleared after that call and not before.
    m_requestUIReset = false;
    m_tutorialWaitTimer = 0.0f;
    HudPort::Get().EnableGoalButton(false, Motion::Animated);
    RefreshButtonText();
}

// Stops each slot's goal, then clears its start times and the goal screens. Callers set up the
// selector, tutorial flag and timers afterwards, since Init runs at the end.
void GoalManager::Reset() {
    for (int slot = 0; slot < NumSlots; ++slot) {
        StopGoal(slot);
        m_goalSlots[static_cast<size_t>(slot)].ClearStartTimes();
    }
    GoalDialogsPort& dialogs = GoalDialogsPort::Get();
    dialogs.ClearRewardLabels();
    for (GoalDialog dialog : {GoalDialog::Description, GoalDialog::Status, GoalDialog::Complete}) {
        // A dialog is closed only while it is on top, and the list is tried once in this order. A
        // status list under the description can therefore be closed once the description is gone.
        if (dialogs.IsTopDialog(dialog)) {
            dialogs.Close(dialog, true);
        }
    }
    dialogs.HideProgressAlert(true);
    HudPort::Get().EnableGoalButton(false, Motion::Instant);
    Init();
    m_requestUIReset = true;
}
