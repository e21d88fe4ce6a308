#include "platform/scene/RoutineScheduler.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace platform::detail {

namespace {

// Deadlines come from float delays and sums of 1/60 s steps; both land a hair off the exact frame time.
constexpr double kTimeTolerance = 1e-6;

} // namespace

void RoutineState::Suspend(std::coroutine_handle<> leaf, RoutineWait wait, double value,
                           std::function<bool()> predicate) {
    Leaf = leaf;
    Wait = wait;
    Predicate = std::move(predicate);
    Engine& engine = Scheduler->GetEngine();
    const TimeState& time = engine.TimeState();
    int upcoming = engine.IsInFrame() ? time.FrameCount + 1 : time.FrameCount;
    WakeFrame = upcoming;
    switch (wait) {
    case RoutineWait::ScaledTime:
        WakeTime = time.ScaledTime + value;
        break;
    case RoutineWait::RealTime:
        WakeTime = time.UnscaledTime + value;
        break;
    case RoutineWait::EndOfFrame:
        WakeFrame = engine.IsInFrame() && !Scheduler->InEndOfFramePhase() ? time.FrameCount : upcoming;
        break;
    default:
        break;
    }
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle root = routine.Release();
    if (!root) {
        return {};
    }
    if (root.done()) {
        root.destroy();
        return {};
    }
    std::unique_ptr<RoutineState> owned;
    if (m_free.empty()) {
        owned = std::make_unique<RoutineState>();
    } else {
        owned = std::move(m_free.back());
        m_free.pop_back();
        *owned = RoutineState{};
    }
    RoutineState& state = *owned;
    state.Root = root;
    state.Leaf = root;
    state.Owner = &owner;
    state.Scheduler = this;
    state.Id = m_nextId++;
    root.promise().State = &state;
    m_states.push_back(std::move(owned));
    owner.m_routines.push_back(&state);
    RoutineHandle handle{state.Id};
    Resume(state);
    return handle;
}

void RoutineScheduler::Stop(RoutineState& state) {
    if (state.Finished) {
        return;
    }
    if (state.Owner != nullptr) {
        auto& list = state.Owner->m_routines;
        list.erase(std::find(list.begin(), list.end(), &state));
        state.Owner = nullptr;
    }
    state.Finished = true;
    if (!state.Running) {
        Finish(state);
    }
}

void RoutineScheduler::StopAll(Component& owner) {
    std::vector<RoutineState*> list = std::move(owner.m_routines);
    owner.m_routines.clear();
    for (RoutineState* state : list) {
        state->Owner = nullptr;
        Stop(*state);
    }
}

void RoutineScheduler::ResumeDue() {
    std::size_t count = m_states.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& state = *m_states[i];
        if (state.Finished || state.Running || state.Wait == RoutineWait::EndOfFrame) {
            continue;
        }
        if (IsDue(state)) {
            Resume(state);
        }
    }
    Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
    m_inEndOfFrame = true;
    int frame = m_engine.TimeState().FrameCount;
    std::size_t count = m_states.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& state = *m_states[i];
        if (!state.Finished && !state.Running && state.Wait == RoutineWait::EndOfFrame && frame >= state.WakeFrame) {
            Resume(state);
        }
    }
    m_inEndOfFrame = false;
    Sweep();
}

void RoutineScheduler::StopEverything() {
    for (auto& state : m_states) {
        Stop(*state);
    }
    Sweep();
}

std::size_t RoutineScheduler::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_states.begin(), m_states.end(), [](const auto& state) { return !state->Finished; }));
}

bool RoutineScheduler::IsDue(RoutineState& state) const {
    const TimeState& time = m_engine.TimeState();
    if (time.FrameCount < state.WakeFrame) {
        return false;
    }
    switch (state.Wait) {
    case RoutineWait::NextFrame:
        return true;
    case RoutineWait::ScaledTime:
        return time.ScaledTime + kTimeTolerance >= state.WakeTime;
    case RoutineWait::RealTime:
        return time.UnscaledTime + kTimeTolerance >= state.WakeTime;
    case RoutineWait::Until:
        return state.Predicate();
    case RoutineWait::While:
        return !state.Predicate();
    default:
        return false;
    }
}

void RoutineScheduler::Resume(RoutineState& state) {
    state.Running = true;
    state.Wait = RoutineWait::None;
    state.Leaf.resume();
    state.Running = false;
    if (state.Finished || state.Root.done()) {
        Stop(state);
        Finish(state);
    }
}

void RoutineScheduler::Finish(RoutineState& state) {
    state.Finished = true;
    state.Predicate = {};
    if (Routine::Handle root = std::exchange(state.Root, {})) {
        root.destroy();
    }
}

void RoutineScheduler::Sweep() {
    auto finished = std::stable_partition(m_states.begin(), m_states.end(),
                                          [](const auto& state) { return !state->Finished || state->Running; });
    for (auto it = finished; it != m_states.end(); ++it) {
        m_free.push_back(std::move(*it));
    }
    m_states.erase(finished, m_states.end());
}

} // namespace platform::detail
