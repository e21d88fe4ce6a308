#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Routine.h"

namespace platform {

class Component;
class Engine;

namespace detail {

enum class RoutineWait : int { None, NextFrame, EndOfFrame, ScaledTime, RealTime, Until, While };

class RoutineScheduler;

// One started routine: the root coroutine frame, the innermost awaiting frame to resume, and what it waits on.
struct RoutineState {
    Routine::Handle Root;
    std::coroutine_handle<> Leaf;
    Component* Owner = nullptr;
    RoutineScheduler* Scheduler = nullptr;
    std::uint64_t Id = 0;
    RoutineWait Wait = RoutineWait::None;
    double WakeTime = 0.0;
    int WakeFrame = 0;
    std::function<bool()> Predicate;
    bool Running = false;
    bool Finished = false;

    void Suspend(std::coroutine_handle<> leaf, RoutineWait wait, double value, std::function<bool()> predicate);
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

    std::size_t ActiveCount() const;
    bool InEndOfFramePhase() const { return m_inEndOfFrame; }
    Engine& GetEngine() { return m_engine; }

private:
    bool IsDue(RoutineState& state) const;
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);
    void Sweep();

    Engine& m_engine;
    std::vector<std::unique_ptr<RoutineState>> m_states;
    std::vector<std::unique_ptr<RoutineState>> m_free;
    std::uint64_t m_nextId = 1;
    bool m_inEndOfFrame = false;
};

} // namespace detail

} // namespace platform
