/*
 * Holds a list of delayed callbacks and lets one at a time count down. Update drops tasks whose
 * object is gone, asks ChooseTask for the most urgent unblocked one, advances its timer and fires
 * it when its delay is reached. ChooseTask relies on IsRestricted, which looks up the task type in
 * a map built by Awake and tests each restriction against the probe or the live game. Tasks are
 * kept in order of registration, and that order settles ties.
 */
#include "game/Scheduler.h"

#include "buildings/BuildingPlacement.h"
#include "hud/HUDAssistant.h"
#include "hud/HUDCitizenLeaving.h"
#include "hud/HUDSuperchargeResult.h"
#include "hud/UIController.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/scene/Time.h"
#include "platform/text/Format.h"
#include "render/CameraController.h"
#include "vehicles/DisasterManager.h"

#include <algorithm>
#include <cassert>

namespace {

// Above every priority value, so the first unblocked task always wins the first comparison.
constexpr int kNoPriority = 99;

} // namespace

void Scheduler::Callback::operator()() const {
    platform::Component* target = m_target.Get();
    // Also refuses an object that still exists but is already being destroyed, so its method does
    // not run in the middle of its teardown.
    if (m_invoke == nullptr || target == nullptr || target->IsDestroying()) {
        return;
    }
    m_invoke(target, m_method);
}

void Scheduler::Awake() {
    if (!platform::SingletonGuard::Claim(Instance, this, "Scheduler")) {
        return;
    }
    // Turns the content list into a map for lookup by type. Later changes to m_taskRestrictions
    // have no effect, because IsRestricted reads the map alone.
    m_restrictions.clear();
    for (const TaskRestriction& entry : m_taskRestrictions) {
        m_restrictions[entry.m_taskType] = entry.m_restrictions;
    }
}

void Scheduler::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

void Scheduler::RegisterTask(TaskType taskType, Callback callback, float m_delay, Priority priority) {
    assert(callback.IsBound() && "a scheduler task needs an object and a method");
    const auto same = [&](const Task& task) {
        return task.m_callback == callback;
    };
    // Compares the callback alone, so the same method of the same object cannot wait twice, even
    // under another task type or priority.
    if (std::any_of(m_tasks.begin(), m_tasks.end(), same)) {
        return;
    }
    m_tasks.push_back(Task{taskType, std::move(callback), m_delay, 0.0f, priority});
}

void Scheduler::RemoveTask(const Callback& callback) {
    const auto it = std::find_if(m_tasks.begin(), m_tasks.end(),
                                 [&](const Task& task) { return task.m_callback == callback; });
    if (it != m_tasks.end()) {
        m_tasks.erase(it);
    }
}

void Scheduler::Reset() {
    if (!m_tasks.empty()) {
        platform::Log::Warning(
            platform::Format("resetting scheduler with {0} task(s) registered", m_tasks.size()));
    }
    // The waiting callbacks are discarded without being called.
    m_tasks.clear();
}

bool Scheduler::IsRestricted(TaskType taskType) const {
    const auto it = m_restrictions.find(taskType);
    // A task type without an entry is never held back.
    if (it == m_restrictions.end()) {
        return false;
    }
    return std::any_of(it->second.begin(), it->second.end(),
                       [this](Restriction restriction) { return RestrictionHolds(restriction); });
}

bool Scheduler::RestrictionHolds(Restriction restriction) const {
    // A probe that is set replaces the game's own tests completely; the two are not combined.
    return m_probe ? m_probe(restriction) : RestrictionHoldsInGame(restriction);
}

bool Scheduler::RestrictionHoldsInGame(Restriction restriction) {
    // Each test first checks that its singleton exists, so a restriction whose screen or manager
    // is absent does not hold. Values without a case fall through to false.
    switch (restriction) {
    case Restriction::UIBusy:
        return UIController::Instance != nullptr && UIController::Instance->IsUIBusy();
    case Restriction::DisasterActive:
        return DisasterManager::Instance != nullptr && DisasterManager::Instance->IsUfoDisasterActive();
    case Restriction::BuildingSelected:
        return BuildingPlacement::Instance != nullptr && BuildingPlacement::Instance->IsSelectingBuilding();
    case Restriction::CameraTracking:
        return CameraController::Instance != nullptr && CameraController::Instance->HasTrackingTarget();
    case Restriction::AdvisorShowing:
        // The running tip sequence is tested apart from the instance, so it blocks even between
        // tips or when no assistant object exists.
        return HUDAssistant::TipSequenceRunning ||
               (HUDAssistant::Instance != nullptr && HUDAssistant::Instance->IsOnScreen());
    case Restriction::TrackingCitizenLeaving:
        return HUDCitizenLeaving::Instance != nullptr && HUDCitizenLeaving::Instance->IsTrackingVehicle();
    case Restriction::SuperchargeResultShowing:
        return HUDSuperchargeResult::Instance != nullptr && HUDSuperchargeResult::Instance->IsOnScreen();
    case Restriction::BuildingInHand:
        return BuildingPlacement::Instance != nullptr && BuildingPlacement::Instance->IsEditMode();
    }
    return false;
}

void Scheduler::Update() {
    // Comes before the choice because erasing shifts positions, and the chosen index must stay
    // valid until the task is erased below.
    DropOrphanedTasks();
    const int chosen = ChooseTask();
    for (int i = 0; i < static_cast<int>(m_tasks.size()); ++i) {
        if (i != chosen) {
            // A delay has to pass without interruption. A task with a 2 s delay that has waited
            // 1.5 s starts again from 0 if it is blocked, or overtaken by a more urgent one, for a
            // single frame. When nothing is chosen, the index is -1 and all timers restart.
            m_tasks[static_cast<size_t>(i)].m_startTimer = 0.0f;
        }
    }
    if (chosen < 0) {
        return;
    }
    Task& task = m_tasks[static_cast<size_t>(chosen)];
    task.m_startTimer += platform::Time::DeltaTime();
    if (task.m_startTimer < task.m_startDelay) {
        return;
    }
    // Out of the list before the call, so the callback may register itself again.
    const Callback callback = task.m_callback;
    m_tasks.erase(m_tasks.begin() + chosen);
    callback();
}

int Scheduler::ChooseTask() const {
    int chosen = -1;
    int best = kNoPriority;
    for (int i = 0; i < static_cast<int>(m_tasks.size()); ++i) {
        const Task& task = m_tasks[static_cast<size_t>(i)];
        if (IsRestricted(task.m_type)) {
            continue;
        }
        const int priority = static_cast<int>(task.m_priorty);
        // Strictly less, so among equals the earliest registered wins. With Medium, High and High
        // in the list, the second task is chosen.
        if (priority < best) {
            best = priority;
            chosen = i;
        }
    }
    return chosen;
}

// A task whose object was destroyed can never fire; it would only hold back the others.
void Scheduler::DropOrphanedTasks() {
    std::erase_if(m_tasks, [](const Task& task) { return !task.m_callback.IsTargetAlive(); });
}
