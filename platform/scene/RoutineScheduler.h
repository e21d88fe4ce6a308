#pragma once

#include "platform/scene/Routine.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Component;
class Engine;

namespace detail {

enum class RoutineWait : int { None, NextFrame, EndOfFrame, ScaledTime, RealTime, Until, While };

class RoutineScheduler;

// One started routine: its root coroutine frame and owner. What it waits on lives in the scheduler's slot
// array, so the per-frame scan and resume stay in contiguous memory.
struct RoutineState {
    Routine::Handle Root;
    Component* Owner = nullptr;
    RoutineScheduler* Scheduler = nullptr;
    std::uint64_t Id = 0;
    std::size_t Slot = 0;
    std::function<bool()> Predicate;
};

// Runs the routines of one engine. Routines resume in the order they were started.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : m_engine(engine) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    // Never runs another line of it. A routine stopped while it runs is torn down when it next suspends.
    void Stop(RoutineState& state);
    void StopAll(Component& owner);

    // The routine step of the frame.
    void ResumeDue();
    // After render.
    void ResumeEndOfFrame();
    void StopEverything();

    std::size_t ActiveCount() const { return m_slots.size() - m_finishedCount; }
    // Called from the running routine's co_await.
    void Suspend(std::coroutine_handle<> leaf, RoutineWait wait, double value,
                 std::function<bool()> predicate);

private:
    struct WaitSlot {
        double WakeTime = 0.0;
        std::coroutine_handle<> Leaf;
        RoutineState* State = nullptr;
        int WakeFrame = 0;
        RoutineWait Wait = RoutineWait::None;
        bool Running = false;
        bool Finished = false;
    };

    bool IsDue(const WaitSlot& slot) const;
    void Resume(std::size_t index);
    void Finish(RoutineState& state);
    void Sweep(bool force);

    Engine& m_engine;
    std::vector<WaitSlot> m_slots;
    std::vector<std::unique_ptr<RoutineState>> m_free;
    std::size_t m_current = 0;
    std::size_t m_finishedCount = 0;
    std::size_t m_endOfFrameCount = 0;
    std::uint64_t m_nextId = 1;
    bool m_inEndOfFrame = false;
};

} // namespace detail

} // namespace platform
