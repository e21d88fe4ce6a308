/*
 * Runs started routines by keeping one wait slot for each and resuming those whose wait is over.
 * Start appends a slot and runs the routine to its first wait; Suspend, called from inside that
 * run, fills the slot at m_current. Later passes resume due slots in array order, which is start
 * order. Stopping only marks a slot finished, so indexes stay valid during a pass, and Sweep
 * compacts the array afterwards and recycles the states.
 */
#include "platform/scene/RoutineScheduler.h"

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

#include <algorithm>

namespace platform::detail {

namespace {

// Deadlines come from float delays and sums of 1/60 s steps; both land a hair off the exact frame time.
constexpr double kTimeTolerance = 1e-6;
// Finished routines leave tombstones in the slot array; compacting it touches every state, so it waits
// until enough have piled up.
constexpr std::size_t kSweepThreshold = 64;

} // namespace

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

void RoutineScheduler::Suspend(std::coroutine_handle<> leaf, RoutineWait wait, double value,
                               std::function<bool()> predicate) {
    // The leaf may be a nested child, but the wait belongs to the started routine, whose slot
    // Resume put in m_current.
    WaitSlot& slot = m_slots[m_current];
    if (wait == RoutineWait::Until || wait == RoutineWait::While) {
        slot.State->Predicate = std::move(predicate);
    }
    const TimeState& time = m_engine.TimeState();
    bool inFrame = m_engine.IsInFrame();
    slot.Leaf = leaf;
    slot.Wait = wait;
    // A wait begun in frame 10 is not considered before frame 11, even if this frame's routine
    // step is still to come.
    slot.WakeFrame = inFrame ? time.FrameCount + 1 : time.FrameCount;
    switch (wait) {
    case RoutineWait::ScaledTime:
        slot.WakeTime = time.ScaledTime + value;
        break;
    case RoutineWait::RealTime:
        slot.WakeTime = time.UnscaledTime + value;
        break;
    case RoutineWait::EndOfFrame:
        // Before the end-of-frame pass the wait can end this frame; one begun during that pass
        // goes to the next frame, so a loop on EndOfFrame runs once per frame.
        if (inFrame && !m_inEndOfFrame) {
            slot.WakeFrame = time.FrameCount;
        }
        ++m_endOfFrameCount;
        break;
    default:
        break;
    }
}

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
    // From here the slot's raw pointer owns the state, until Sweep puts it back in m_free.
    RoutineState& state = *owned.release();
    state.Root = root;
    state.Owner = &owner;
    state.Scheduler = this;
    state.Id = m_nextId++;
    state.Slot = m_slots.size();
    root.promise().State = &state;
    root.promise().Scheduler = this;
    WaitSlot slot;
    slot.Leaf = root;
    slot.State = &state;
    m_slots.push_back(slot);
    owner.m_routines.push_back(&state);
    RoutineHandle handle{state.Id};
    Resume(state.Slot);
    return handle;
}

void RoutineScheduler::Stop(RoutineState& state) {
    WaitSlot& slot = m_slots[state.Slot];
    if (slot.Finished) {
        return;
    }
    if (state.Owner != nullptr) {
        auto& list = state.Owner->m_routines;
        list.erase(std::find(list.begin(), list.end(), &state));
        state.Owner = nullptr;
    }
    // Set before any teardown, so a second Stop on the same routine returns at the top.
    slot.Finished = true;
    ++m_finishedCount;
    if (slot.Wait == RoutineWait::EndOfFrame) {
        --m_endOfFrameCount;
    }
    slot.Wait = RoutineWait::None;
    // A running coroutine cannot destroy its own frame; Resume does it once control is back.
    if (!slot.Running) {
        Finish(state);
    }
}

void RoutineScheduler::StopAll(Component& owner) {
    if (owner.m_routines.empty()) {
        return;
    }
    // The list is taken first and Owner cleared, so Stop does not erase from the vector being
    // walked.
    std::vector<RoutineState*> list = std::move(owner.m_routines);
    owner.m_routines.clear();
    for (RoutineState* state : list) {
        state->Owner = nullptr;
        Stop(*state);
    }
}

void RoutineScheduler::ResumeDue() {
    int frame = m_engine.TimeState().FrameCount;
    // Routines started during the pass lie beyond this count; Start has already run them to their
    // first wait.
    std::size_t count = m_slots.size();
    for (std::size_t i = 0; i < count; ++i) {
        const WaitSlot& slot = m_slots[i];
        if (slot.Wait == RoutineWait::None || slot.Wait == RoutineWait::EndOfFrame ||
            frame < slot.WakeFrame) {
            continue;
        }
        if (IsDue(slot)) {
            Resume(i);
        }
    }
    Sweep(false);
}

void RoutineScheduler::ResumeEndOfFrame() {
    if (m_endOfFrameCount == 0) {
        return;
    }
    m_inEndOfFrame = true;
    int frame = m_engine.TimeState().FrameCount;
    std::size_t count = m_slots.size();
    for (std::size_t i = 0; i < count && m_endOfFrameCount > 0; ++i) {
        const WaitSlot& slot = m_slots[i];
        if (slot.Wait == RoutineWait::EndOfFrame && frame >= slot.WakeFrame) {
            // Resume resets Wait to None, after which Stop could no longer tell that this slot had
            // been counted.
            --m_endOfFrameCount;
            Resume(i);
        }
    }
    m_inEndOfFrame = false;
    Sweep(false);
}

void RoutineScheduler::StopEverything() {
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        Stop(*m_slots[i].State);
    }
    Sweep(true);
}

bool RoutineScheduler::IsDue(const WaitSlot& slot) const {
    const TimeState& time = m_engine.TimeState();
    switch (slot.Wait) {
    case RoutineWait::NextFrame:
        return true;
    case RoutineWait::ScaledTime:
        // With a wake time of 2.5, a frame at 2.4999995 is due, since adding the tolerance gives
        // 2.5000005.
        return time.ScaledTime + kTimeTolerance >= slot.WakeTime;
    case RoutineWait::RealTime:
        return time.UnscaledTime + kTimeTolerance >= slot.WakeTime;
    case RoutineWait::Until:
        return slot.State->Predicate();
    case RoutineWait::While:
        return !slot.State->Predicate();
    default:
        return false;
    }
}

void RoutineScheduler::Resume(std::size_t index) {
    // Resumes nest when a routine starts another. Restoring the index lets the outer routine's
    // next wait land in its own slot.
    std::size_t previous = m_current;
    m_current = index;
    WaitSlot& before = m_slots[index];
    before.Running = true;
    before.Wait = RoutineWait::None;
    before.Leaf.resume();
    // A routine started from inside this one may have grown the array.
    WaitSlot& after = m_slots[index];
    after.Running = false;
    m_current = previous;
    // Without a new wait the routine ran to its end.
    if (after.Finished || after.Wait == RoutineWait::None) {
        // For a routine that ran to its end, Stop also tears it down and Finish then finds Root
        // empty. For one stopped while running, Stop returns early and Finish does the work.
        Stop(*after.State);
        Finish(*after.State);
    }
}

void RoutineScheduler::Finish(RoutineState& state) {
    state.Predicate = nullptr;
    // Root is emptied before destroy, so a repeated call does nothing. Destroying the root also
    // destroys awaited children, whose Routine objects live in its frame.
    if (Routine::Handle root = std::exchange(state.Root, {})) {
        root.destroy();
    }
}

void RoutineScheduler::Sweep(bool force) {
    if (m_finishedCount == 0 ||
        (!force && m_finishedCount < kSweepThreshold && m_finishedCount * 2 < m_slots.size())) {
        return;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const WaitSlot& slot = m_slots[i];
        if (slot.Finished && !slot.Running) {
            m_free.emplace_back(slot.State);
            --m_finishedCount;
            continue;
        }
        if (kept != i) {
            // The state must follow its slot, since Stop finds the slot through this index.
            slot.State->Slot = kept;
            m_slots[kept] = slot;
        }
        ++kept;
    }
    m_slots.resize(kept);
}

} // namespace platform::detail
