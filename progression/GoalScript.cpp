/*
 * Works through one of a goal's scripts, a list of steps taken in order. Start picks the list, Run
 * begins steps until one has to wait, and Tick checks the waiting step on later frames and hands
 * back to Run when it is done. Settle makes the same move early for steps whose result is already
 * stored in the goal. StepKindOf chooses the rule that Begin and Check apply. Position, current
 * step and counts live in the Goal, while the script object keeps the running flag and the times
 * and readings of the step under way.
 */
#include "progression/GoalScript.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "progression/Goal.h"
#include "progression/GoalHudPort.h"
#include "progression/GoalManager.h"
#include "progression/GoalScreensPort.h"
#include "progression/GoalScriptSteps.h"

#include <algorithm>

namespace {

// Timer deadlines are sums of 1/60 s steps, which land a hair off the exact frame time.
constexpr double kTimeTolerance = 1e-6;
constexpr float kZoomStillSeconds = 0.5f;
// The still time sums float frame times, which fall a hair short of the half second.
constexpr float kStillTolerance = 1e-4f;

bool IsTutorial() {
    return GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
}

// The frame whose steps count as "this frame": outside a frame the next one has not begun yet.
int CurrentFrame() {
    const platform::Engine* engine = platform::Engine::Current();
    if (engine == nullptr) {
        return 0;
    }
    // If FrameCount reads 41 between two frames the answer is 40, so a step begun there can be
    // checked in frame 41 instead of a frame later.
    return engine->IsInFrame() ? engine->FrameCount() : engine->FrameCount() - 1;
}

bool IsZoomWait(GoalActionType type) {
    return type == GoalActionType::WaitForCameraZoomIn || type == GoalActionType::WaitForCameraZoomOut;
}

bool IsCommuteWait(GoalActionType type) {
    return type == GoalActionType::WaitForCommuteToWork || type == GoalActionType::WaitForCommuteToLeisure ||
           type == GoalActionType::WaitForCommuteToHouse;
}

} // namespace

// Steps with two parts share one counter: x = 2 and y = 3 need 5. The floor of 1 keeps a step with
// x = 0 from passing on a count of zero.
int GoalScript::CountedTarget(const GoalAction& step) {
    switch (step.type) {
    case GoalActionType::SuperchargeXPowerAndYFoodWorkplaces:
    case GoalActionType::SuperchargeXPowerAndYRoadWorkplaces:
    case GoalActionType::SuperchargeXFoodAndYRoadWorkplaces:
        return std::max(step.x + step.y, 1);
    default:
        return std::max(step.x, 1);
    }
}

// The step position is not reset, so the script goes on from wherever the goal's m_actionStep
// stands. An empty list leaves the script not running, and Tick and Settle then do nothing. The
// current step and counters exist once per goal, so two of its scripts should not be under way
// together.
void GoalScript::Start(Goal& goal, int index) {
    m_index = index;
    m_running = false;
    if (goal.m_goalActions[static_cast<size_t>(index)].empty()) {
        return;
    }
    if (index == Goal::kMainScript && IsTutorial()) {
        GoalScriptSteps::ApplyTutorialStartState();
    }
    m_running = true;
    Run(goal);
}

// Steps that finish at once are passed in a single call: with two actions followed by a timed
// wait, both actions run now and the position stops at 2. Running off the end clears the current
// step, which also keeps Tick from checking it.
void GoalScript::Run(Goal& goal) {
    const std::vector<GoalAction>& script = goal.m_goalActions[static_cast<size_t>(m_index)];
    int& stepIndex = goal.m_actionStep[static_cast<size_t>(m_index)];
    while (m_running) {
        if (stepIndex < 0 || stepIndex >= static_cast<int>(script.size())) {
            goal.m_currentGoalAction.reset();
            m_running = false;
            return;
        }
        const GoalAction step = script[static_cast<size_t>(stepIndex)];
        goal.m_currentGoalAction = step;
        // Tick compares against this frame, so a step that waits gets its first check there no
        // earlier than the next frame.
        m_stepFrame = CurrentFrame();
        if (!Begin(goal, step)) {
            return;
        }
        ++stepIndex;
    }
}

void GoalScript::Tick(Goal& goal) {
    if (!m_running || CurrentFrame() == m_stepFrame || !goal.m_currentGoalAction) {
        return;
    }
    if (!Check(goal, *goal.m_currentGoalAction)) {
        return;
    }
    ++goal.m_actionStep[static_cast<size_t>(m_index)];
    Run(goal);
}

// Needs no new frame, unlike Tick. Only event and counted steps qualify, because their results are
// held in the goal; timed and state waits stay for Tick to judge.
void GoalScript::Settle(Goal& goal) {
    if (!m_running || !goal.m_currentGoalAction) {
        return;
    }
    const GoalAction& step = *goal.m_currentGoalAction;
    const GoalStepKind kind = StepKindOf(step.type);
    const bool finished = (kind == GoalStepKind::EventWait && goal.m_actionDone) ||
                          (kind == GoalStepKind::Counted && goal.m_count >= goal.m_target);
    if (!finished) {
        return;
    }
    if (step.type == GoalActionType::WaitForCameraMovement) {
        // CheckCameraMovement normally takes the drag hint away, and this path goes round it, so
        // without this line the hint would stay on screen.
        GoalHudPort::Get().HideFingerDrag();
    }
    ++goal.m_actionStep[static_cast<size_t>(m_index)];
    // Run overwrites the current step that the local reference points to, so the reference must
    // not be read after this call.
    Run(goal);
}

// Sets up what Check will later compare against. True means the step is already over and Run may
// go straight on; false leaves it for Tick.
bool GoalScript::Begin(Goal& goal, const GoalAction& step) {
    switch (StepKindOf(step.type)) {
    case GoalStepKind::Action:
        GoalScriptSteps::RunAction(step);
        return true;
    case GoalStepKind::NoRule:
        return true;
    case GoalStepKind::Endless:
        return false;
    case GoalStepKind::TimedWait:
        // Seconds on the scaled clock: a step with x = 5 begun at 12.0 is over at 17.0.
        m_wakeTime = platform::Time::ScaledTimeAsDouble() + step.x;
        return false;
    case GoalStepKind::EventWait:
        // A camera move made before this step still counts for it. The flag is cleared at each
        // event wait, so one early move cannot satisfy two steps.
        goal.m_actionDone = step.type == GoalActionType::WaitForCameraMovement && goal.m_cameraMoved;
        goal.m_cameraMoved = false;
        m_hintShown = false;
        return false;
    case GoalStepKind::Counted:
        // The goal's count is not reset here, so progress it already has is kept, and a step whose
        // target is already met passes at once.
        goal.m_startTime = 0.0f;
        goal.m_target = CountedTarget(step);
        return Check(goal, step);
    case GoalStepKind::StateWait:
        break;
    }
    if (step.type == GoalActionType::WaitForCarEntry) {
        m_recordedPopulation = GoalScriptSteps::CityPopulation();
        // In the tutorial an inhabited city passes straight away; otherwise the step waits until
        // the population differs from the number just recorded, whether it rises or falls.
        return IsTutorial() && m_recordedPopulation >= 1;
    }
    if (IsZoomWait(step.type)) {
        m_zoomSettling = false;
        m_stillTime = 0.0f;
        GoalScriptSteps::LookDistance(m_lastLookDist);
        return false;
    }
    // Commute waits are not tested on the spot, so even one that already holds takes until a later
    // frame.
    if (IsCommuteWait(step.type)) {
        return false;
    }
    if (step.type == GoalActionType::WaitForVariantDialogOpen) {
        return GoalScriptSteps::StateHolds(step);
    }
    return Check(goal, step);
}

bool GoalScript::Check(Goal& goal, const GoalAction& step) {
    switch (StepKindOf(step.type)) {
    case GoalStepKind::Action:
    case GoalStepKind::NoRule:
        return true;
    case GoalStepKind::Endless:
        return false;
    case GoalStepKind::TimedWait:
        return platform::Time::ScaledTimeAsDouble() + kTimeTolerance >= m_wakeTime;
    case GoalStepKind::EventWait:
        return step.type == GoalActionType::WaitForCameraMovement ? CheckCameraMovement(goal)
                                                                  : goal.m_actionDone;
    case GoalStepKind::Counted:
        return goal.m_count >= goal.m_target;
    case GoalStepKind::StateWait:
        break;
    }
    if (step.type == GoalActionType::WaitForCarEntry) {
        return GoalScriptSteps::CityPopulation() != m_recordedPopulation;
    }
    if (IsZoomWait(step.type)) {
        return CheckZoom(step);
    }
    // Only its first check takes the status dialog alone; from then on the choice of looks must show too.
    if (step.type == GoalActionType::WaitForVariantDialogOpen) {
        return GoalScreensPort::Get().IsVariantSelectShowing() && GoalScriptSteps::StateHolds(step);
    }
    return GoalScriptSteps::StateHolds(step);
}

// First the player zooms the asked way, then the distance must stay unchanged for half a second; any change
// while it settles starts the half second again.
bool GoalScript::CheckZoom(const GoalAction& step) {
    float distance = 0.0f;
    if (!GoalScriptSteps::LookDistance(distance)) {
        return false;
    }
    if (!m_zoomSettling) {
        // Compares with the previous check, not with the start of the step, so a single check in
        // the right direction is enough: going from 20 to 19.5 meets a zoom in.
        const bool zoomed = step.type == GoalActionType::WaitForCameraZoomIn ? distance < m_lastLookDist
                                                                             : distance > m_lastLookDist;
        m_lastLookDist = distance;
        if (zoomed) {
            m_zoomSettling = true;
            m_stillTime = 0.0f;
        }
        return false;
    }
    if (distance != m_lastLookDist) {
        m_stillTime = 0.0f;
    } else {
        m_stillTime += platform::Time::DeltaTime();
    }
    m_lastLookDist = distance;
    // At 60 frames a second this takes 30 unchanged checks in a row, and the tolerance lets a sum
    // such as 0.49999 pass instead of costing one more frame.
    return m_stillTime + kStillTolerance >= kZoomStillSeconds;
}

bool GoalScript::CheckCameraMovement(Goal& goal) {
    // The hint waits until the goal description is closed and is shown once per step. If the
    // camera has already moved, it is not shown.
    if (!m_hintShown && !goal.m_actionDone && !GoalScriptSteps::IsOnScreenGoalDescription()) {
        GoalHudPort::Get().ShowFingerDrag();
        m_hintShown = true;
    }
    if (!goal.m_actionDone) {
        return false;
    }
    GoalHudPort::Get().HideFingerDrag();
    return true;
}
