/*
 * Runs the goal slots through their states, one step a frame. Update steps each unlocked slot; an
 * empty slot picks an id through the selector, and StartGoal creates the goal's object as a child
 * of the manager. Dialogs open indirectly: ScheduleDialog arms the slot's alert and hands it to
 * the game, the request comes back through OnSlotAlert, and later frames ask the dialog port
 * whether the dialog is on top. Awake has to fill the alert list and the slots before the other
 * methods index them. StartGoal and StopGoal both refresh the goal button and save the session.
 */
#include "progression/GoalManager.h"

#include "buildings/Resource.h"
#include "core/GameContext.h"
#include "core/Session.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/scene/Time.h"
#include "platform/text/Format.h"
#include "progression/Goal.h"
#include "progression/GoalDatabase.h"
#include "progression/GoalDialogsPort.h"
#include "progression/GoalGamePort.h"
#include "progression/GoalHudPort.h"
#include "progression/HudPort.h"
#include "services/Analytics.h"
#include "services/GameTime.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerCitizenVehicles.h"

#include <algorithm>

namespace {

// Without a game context the level is 0, which still differs from the -1 that marks a slot with no
// failed start.
int GameLevel() {
    return GameContext::Instance != nullptr ? GameContext::Instance->GameLvl() : 0;
}

double CityLifeTime() {
    return GameTime::Instance != nullptr ? GameTime::Instance->CityLifeTime() : 0.0;
}

// A missing context counts as not loading, so the session alone then decides.
bool IsPlayableSession() {
    const bool loading = GameContext::Instance != nullptr && GameContext::Instance->IsLoading();
    return !loading && !Session::Current().IsTitleScreen() && !Session::Current().IsGameIntro();
}

// Can be null, so callers test it before use.
const GoalDatabase* Database() {
    return GoalDatabase::Instance;
}

GoalDialogsPort& Dialogs() {
    return GoalDialogsPort::Get();
}

// Without a view of the task dialogs (headless, or before the view is up) goals run without them.
bool HasDialogs() {
    return GoalDialogsPort::Instance != nullptr;
}

} // namespace

void GoalManager::Awake() {
    // A second manager stops here, before it takes over the tutorial port or creates any alerts.
    if (!platform::SingletonGuard::Claim(Instance, this, "GoalManager")) {
        return;
    }
    TutorialIntroPort::Instance = this;
    for (int slot = 0; slot < NumSlots; ++slot) {
        // Alert finds its entry by position, so this order is fixed: slot by slot, the description
        // before the completion.
        for (GoalSlotAlert::Kind kind : {GoalSlotAlert::Kind::Description, GoalSlotAlert::Kind::Complete}) {
            const char* name = kind == GoalSlotAlert::Kind::Description ? "Description" : "Complete";
            platform::GameObject* object = platform::GameObject::Create(
                platform::Format("Slot{0} {1} alert", slot, name), GetTransform());
            auto* alert = object->AddComponent<GoalSlotAlert>();
            alert->m_slot = slot;
            alert->m_kind = kind;
            m_slotAlerts.emplace_back(alert);
        }
    }
    Init();
}

// The button text is read from the slots, which Init has filled during Awake.
void GoalManager::Start() {
    RefreshButtonText();
}

void GoalManager::OnDestroy() {
    // Only the manager in charge clears the reward labels; a duplicate being destroyed must not
    // wipe those of the live one.
    if (Instance == this) {
        Dialogs().ClearRewardLabels();
    }
    platform::SingletonGuard::Release(Instance, this);
    // The port takes whatever Instance holds after the release, which keeps the two pointing at
    // the same manager.
    TutorialIntroPort::Instance = Instance;
}

// Replaces the slots without calling StopGoal, so goal objects are not destroyed here and waiting
// alerts are disarmed but not cancelled with the game.
void GoalManager::Init() {
    m_goalSelector = GoalSelector{};
    m_alertQueue.clear();
    m_alertTimer = 0.0f;
    m_goalSlots.assign(NumSlots, GoalSlot(m_goalLimitPerSlot, m_goalLimitMinutes));
    m_startFailedAtLevel.assign(NumSlots, -1);
    for (const platform::Ref<GoalSlotAlert>& alert : m_slotAlerts) {
        if (alert) {
            alert->Disarm();
        }
    }
}

GoalSlotAlert& GoalManager::Alert(int slot, GoalSlotAlert::Kind kind) const {
    // Two entries for each slot: slot 2 has its description at index 4 and its completion at 2 * 2
    // + 1 = 5. The slot is not range-checked, so callers must pass 0 to 2.
    const size_t index = static_cast<size_t>(slot) * 2 + (kind == GoalSlotAlert::Kind::Complete ? 1 : 0);
    return *m_slotAlerts[index].Get();
}

bool GoalManager::IsFirstTutorialGoalActive() const {
    const GoalSlot& slot = m_goalSlots[TutorialSlot];
    return m_isTutorial && slot.IsGoalActive() && slot.m_activeGoalId == GoalId{0, 0, 0};
}

bool GoalManager::CanShowHelpingHand() const {
    // In the tutorial the hand may appear only while the goal is in progress, not while its
    // description is pending or its completion is being handled.
    return !m_isTutorial || m_goalSlots[TutorialSlot].m_state == GoalState::InProgress;
}

bool GoalManager::IsGoalAvailable() const {
    return std::any_of(m_goalSlots.begin(), m_goalSlots.end(),
                       [](const GoalSlot& slot) { return slot.IsGoalActive(); });
}

const GoalSlot& GoalManager::GetGoalSlot(int slot) const {
    // An index out of range is clamped, so -1 reads slot 0 and 7 reads slot 2. GetGoal answers
    // null for both instead.
    return m_goalSlots[static_cast<size_t>(std::clamp(slot, 0, NumSlots - 1))];
}

Goal* GoalManager::GetGoal(int slot) const {
    return slot >= 0 && slot < NumSlots ? m_goalSlots[static_cast<size_t>(slot)].m_activeGoal.Get() : nullptr;
}

void GoalManager::Update() {
    if (!IsPlayableSession()) {
        return;
    }
    // The pause between tutorial goals holds back everything below, a requested reset included.
    // The frame that ends the pause carries on: 0.01 s left minus a 0.016 s frame is below zero,
    // so the timer is set to 0 and the slots step.
    if (m_tutorialWaitTimer > 0.0f) {
        m_tutorialWaitTimer -= platform::Time::DeltaTime();
        if (m_tutorialWaitTimer > 0.0f) {
            return;
        }
        m_tutorialWaitTimer = 0.0f;
    }
    // Done before the slots step, so a goal that starts in this frame finds the HUD and the city's
    // systems already reset.
    if (m_requestUIReset) {
        UIReset();
    }
    for (int slot = 0; slot < NumSlots; ++slot) {
        GoalSlot& held = m_goalSlots[static_cast<size_t>(slot)];
        // During the tutorial only slot 0 runs; the other slots are locked and keep their state
        // until it ends.
        held.m_isLocked = slot != TutorialSlot && m_isTutorial;
        if (!held.m_isLocked) {
            StepSlot(slot);
        }
    }
    RunAlerts();
}

void GoalManager::UIReset() {
    platform::Log::Info("----- GoalManager: Reset UI -----");
    HudPort::Get().SetHUDMode(HudPort::kModeAll, false);
    GoalHudPort::Get().SetHelpingHandMode(0);
    if (GameContext::Instance != nullptr) {
        GameContext::Instance->SetShopType(ShopType::Normal);
    }
    // Every load leaves the simulated clock standing; a city's day only runs once its game starts here.
    if (GameTime::Instance != nullptr) {
        GameTime::Instance->EnableSimulationTimer(true);
    }
    if (CommuteManager::Instance != nullptr) {
        CommuteManager::Instance->EnableCommuteTimer(true);
    }
    if (Resource::Instance != nullptr) {
        Resource::Instance->ClearInfiniteSupplies();
    }
    if (SpawnerAutoDeliveries::Instance != nullptr) {
        SpawnerAutoDeliveries::Instance->SpawningEnabled = true;
    }
    if (SpawnerCitizenVehicles::Instance != nullptr) {
        SpawnerCitizenVehicles::Instance->m_spawnMode = SpawnerCitizenVehicles::SpawnMode::Normal;
    }
    // Cleared last, so one request leads to one reset.
    m_requestUIReset = false;
}

void GoalManager::StepSlot(int slot) {
    // This reference stays valid across StopGoal, which changes the slot in place and does not
    // resize the list.
    GoalSlot& held = m_goalSlots[static_cast<size_t>(slot)];
    Goal* goal = held.m_activeGoal.Get();
    if (held.m_state != GoalState::Off && goal == nullptr) {
        // The goal's object went away under the slot; free the slot rather than wait on it forever.
        StopGoal(slot);
        return;
    }
    switch (held.m_state) {
    case GoalState::Off:
        StepOff(slot);
        break;
    case GoalState::Start1:
        // Only a tutorial goal with a view waits for its description to open; other goals go
        // straight to InProgress.
        if (m_isTutorial && HasDialogs()) {
            CloseTaskDialogs(false);
            ScheduleDialog(slot, GoalSlotAlert::Kind::Description);
            held.m_state = GoalState::Start2;
        } else {
            held.m_state = GoalState::InProgress;
            if (m_isTutorial) {
                // Without a view the description counts as read at once, so the tutorial still plays.
                OnGoalDescriptionHide();
            }
        }
        break;
    case GoalState::Start2:
        // The scheduler may hold the request back, so the goal starts only once its description is
        // really on top.
        if (Dialogs().IsTopDialog(GoalDialog::Description)) {
            held.m_state = GoalState::InProgress;
        }
        break;
    case GoalState::InProgress:
        if (goal->IsComplete()) {
            // Leaving InProgress in the same step makes this report happen once for each
            // completion. The tutorial reports only the index, other goals the full id.
            if (Analytics::Instance != nullptr) {
                m_isTutorial ? Analytics::Instance->TutorialStep(held.m_activeGoalId.Index)
                             : Analytics::Instance->GoalComplete(held.m_activeGoalId);
            }
            held.m_state = GoalState::Complete1;
        }
        break;
    case GoalState::Complete1:
        if (!HasDialogs()) {
            held.m_state = GoalState::Complete3;
            break;
        }
        CloseTaskDialogs(false);
        ScheduleDialog(slot, GoalSlotAlert::Kind::Complete);
        held.m_state = GoalState::Complete2;
        break;
    case GoalState::Complete2:
        // The dialog may be open for another slot. If slots 1 and 2 finish together and slot 1
        // heads the queue, slot 2 matches neither branch and waits here until its goal comes
        // first.
        if (Dialogs().IsTopDialog(GoalDialog::Complete) && Dialogs().CompleteHead() == goal) {
            held.m_state = GoalState::Complete3;
        } else if (!Dialogs().IsTopDialog(GoalDialog::Complete) &&
                   !Alert(slot, GoalSlotAlert::Kind::Complete).IsArmed()) {
            // The request fired, but the dialog was closed before it reached this goal: ask again.
            ScheduleDialog(slot, GoalSlotAlert::Kind::Complete);
        }
        break;
    case GoalState::Complete3:
        // Paid once its dialog is gone, also when the dialog came straight back for another slot's goal.
        if (!Dialogs().IsTopDialog(GoalDialog::Complete) || Dialogs().CompleteHead() != goal) {
            // The reward comes before the closing actions, and the change to Complete4 keeps it
            // from being paid again next frame.
            GiveReward(slot);
            goal->RunPostCompleteActions();
            held.m_state = GoalState::Complete4;
        }
        break;
    case GoalState::Complete4:
        // The goal object must outlive its closing actions, so the slot is freed only when they
        // are done.
        if (goal->PostCompleteActionsDone()) {
            StopGoal(slot);
            if (m_isTutorial) {
                m_tutorialWaitTimer = m_tutorialSecsBetweenGoals;
            }
        }
        break;
    }
}

void GoalManager::StepOff(int slot) {
    GoalSlot& held = m_goalSlots[static_cast<size_t>(slot)];
    const int gameLevel = GameLevel();
    // A start that failed at this level is not tried again every frame; reaching another level
    // lifts the block.
    if (m_startFailedAtLevel[static_cast<size_t>(slot)] == gameLevel) {
        return;
    }
    // The tutorial ignores the limit on goals per time window, so its next goal follows after the
    // short pause alone.
    if (!m_isTutorial && held.GetSecsUntilNextGoal(CityLifeTime()) > 0.0f) {
        return;
    }
    // The tutorial keeps to its own bucket even when the city levels up meanwhile.
    if (!m_isTutorial && m_goalSelector.m_currentLevel < gameLevel && Database() != nullptr &&
        Database()->GetBucketCount(gameLevel) > 0) {
        // The selector moves up only if the database has goals for the new level. Going from 4 to
        // 5 with no buckets at 5 leaves it on level 4, so goals keep coming.
        m_goalSelector.Init(gameLevel, 0);
    }
    const GoalId id = m_goalSelector.GetNextGoalId(slot, m_goalSlots);
    const bool isNew = !m_isTutorial;
    if (!StartGoal(slot, id, 0, 0, 0)) {
        // Nothing to start: the slot's window stays free, and the attempt waits for the next city level.
        m_startFailedAtLevel[static_cast<size_t>(slot)] = gameLevel;
        return;
    }
    // Recorded only after a successful start, so a failed attempt uses up none of the slot's
    // allowance.
    held.SetStartTime(CityLifeTime());
    held.m_isNew = isNew;
    // StartGoal refreshed the button before m_isNew was set, so it has to be refreshed again to
    // show the mark.
    RefreshButtonText();
}

void GoalManager::ScheduleDialog(int slot, GoalSlotAlert::Kind kind) {
    GoalSlotAlert& alert = Alert(slot, kind);
    // Armed before it is handed over, so the alert already holds its goal when the scheduler fires
    // it.
    alert.Arm(GetGoal(slot));
    GoalGamePort::Get().ScheduleGoalAlert(alert);
}

void GoalManager::OnSlotAlert(int slot, GoalSlotAlert::Kind kind, Goal& goal) {
    if (GetGoal(slot) != &goal) {
        return;
    }
    if (kind == GoalSlotAlert::Kind::Description) {
        Dialogs().OpenDescription(goal);
    } else {
        Dialogs().OpenComplete(goal);
    }
}

void GoalManager::CloseTaskDialogs(bool instant) {
    for (GoalDialog dialog : {GoalDialog::Description, GoalDialog::Status}) {
        // Tested again for each dialog, so a status dialog that comes to the top once the
        // description closes is closed too. The completion dialog is left alone, as it may be
        // showing another slot's goal.
        if (Dialogs().IsTopDialog(dialog)) {
            Dialogs().Close(dialog, instant);
        }
    }
}

bool GoalManager::StartGoal(int slot, GoalId goalId, int progressCount, int progressCountX,
                            int progressCountY) {
    const GoalData* data = Database() != nullptr ? Database()->GetGoalData(goalId) : nullptr;
    if (data == nullptr || slot < 0 || slot >= NumSlots) {
        platform::Log::Error(platform::Format("invalid goal (level {0}, bucket {1}, index {2})", goalId.Level,
                                              goalId.Bucket, goalId.Index));
        return false;
    }
    // Comes after the id and slot checks, so a bad request does not cost the slot its current
    // goal.
    StopGoal(slot);
    const std::string& name = data->GetGameObject()->GetName();
    platform::Log::Info(platform::Format("StartGoal: slot {0}, level {1}, bucket {2}, index {3} [{4}]", slot,
                                         goalId.Level, goalId.Bucket, goalId.Index, name));
    platform::GameObject* object =
        platform::GameObject::Create(platform::Format("Slot{0}: {1} [level {2}, bucket {3}, index {4}]", slot,
                                                      name, goalId.Level, goalId.Bucket, goalId.Index),
                                     GetTransform());
    Goal* goal = object->AddComponent<Goal>();
    GoalSlot& held = m_goalSlots[static_cast<size_t>(slot)];
    // The slot is filled in before the goal's Init, so code that asks the manager for this slot
    // during Init finds the new goal.
    held.m_state = GoalState::Start1;
    held.m_activeGoalId = goalId;
    held.m_activeGoal = goal;
    goal->Init(slot, goalId, progressCount, progressCountX, progressCountY);
    RefreshButtonText();
    Session::Current().Save();
    return true;
}

void GoalManager::StopGoal(int slot) {
    if (slot < 0 || slot >= NumSlots) {
        return;
    }
    GoalSlot& held = m_goalSlots[static_cast<size_t>(slot)];
    // An empty slot returns here, without another refresh or save.
    if (!held.IsGoalActive()) {
        return;
    }
    // The goal may already be gone, as when StepSlot frees a slot that lost its object; the rest
    // of the slot is still cleared.
    if (Goal* goal = held.m_activeGoal.Get()) {
        platform::Destroy(goal->GetGameObject());
    }
    for (GoalSlotAlert::Kind kind : {GoalSlotAlert::Kind::Description, GoalSlotAlert::Kind::Complete}) {
        GoalSlotAlert& alert = Alert(slot, kind);
        // Only a request still waiting is withdrawn; otherwise it could fire later for a goal that
        // no longer exists.
        if (alert.IsArmed()) {
            alert.Disarm();
            GoalGamePort::Get().CancelGoalAlert(alert);
        }
    }
    // The start times are left alone, because the wait for the slot's next goal is worked out from
    // them.
    held.m_state = GoalState::Off;
    held.m_activeGoalId = GoalId::None();
    held.m_activeGoal = nullptr;
    held.m_isNew = false;
    RefreshButtonText();
    Session::Current().Save();
}

// A running tutorial goal shows its title. Otherwise the active slots are counted: none gives
// "...", one the singular text, and three "3 tasks available", marked new if at least one of them
// is new.
void GoalManager::RefreshButtonText() {
    const GoalSlot& tutorial = m_goalSlots[TutorialSlot];
    if (m_isTutorial && tutorial.IsGoalActive()) {
        const Goal* goal = tutorial.m_activeGoal.Get();
        const GoalData* data = goal != nullptr ? goal->GetGoalData() : nullptr;
        Dialogs().SetGoalButton(data != nullptr ? data->m_title : "", false);
        return;
    }
    int active = 0;
    bool isNew = false;
    for (const GoalSlot& slot : m_goalSlots) {
        if (slot.IsGoalActive()) {
            ++active;
            isNew = isNew || slot.m_isNew;
        }
    }
    if (active == 0) {
        Dialogs().SetGoalButton("...", false);
    } else {
        Dialogs().SetGoalButton(active == 1 ? std::string("1 task available")
                                            : platform::Format("{0} tasks available", active),
                                isNew);
    }
}
