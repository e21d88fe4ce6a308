#pragma once

#include "platform/scene/Services.h"
#include "platform/scene/Time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

namespace detail {
class World;
class RoutineScheduler;
} // namespace detail

// Points of the frame where other layers plug in. A frame runs: SampleInput hooks → Start of components
// enabled since the last frame → Update → due delayed calls → resumed routines → TweenStep hooks →
// LateUpdate → Render hooks → end-of-frame routines → EndOfFrame hooks → flush of deferred destroys →
// the frame count advances.
enum class FramePhase { SampleInput, TweenStep, Render, EndOfFrame };

struct EngineOptions {
    // Frame time of headless runs (no RealTimeClock).
    double FixedDeltaTime = 1.0 / 60.0;
    // Monotonic seconds. When set, frame deltas come from this clock (capped at Time::kMaximumDeltaTime).
    std::function<double()> RealTimeClock;
    // Used by Run() with a RealTimeClock to wait out the rest of a frame at the target frame rate.
    std::function<void(double seconds)> Sleep;
    int TargetFrameRate = -1;
};

// Owns the world (every scene object), the frame loop and per-engine services. The most recently created
// engine is Current() until it is destroyed (then the previous one is current again).
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    // Destroys every object (OnDisable, OnDestroy) before the services.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    static Engine& Require();

    void RunFrame();
    // Stops early once the quit path has run.
    void RunFrames(int count);
    // Runs frames until a quit is requested.
    void Run();

    // The quit path (OnApplicationQuit, then the quit hooks) runs at the end of the current frame, or at
    // once outside a frame.
    void RequestQuit();
    bool IsQuitRequested() const { return m_quitRequested; }
    // Runs the quit path now; later calls do nothing.
    void Quit();
    bool HasQuit() const { return m_hasQuit; }
    int AddQuitHook(std::function<void()> hook);
    void RemoveQuitHook(int token);

    // Deliver OnApplicationPause/OnApplicationFocus to every active, enabled component on a change. The
    // callbacks may create and destroy objects (a whole session switch is legal inside them).
    void SetPaused(bool paused);
    // The frame time of headless runs from the next frame on.
    void SetFixedDeltaTime(double seconds) { m_options.FixedDeltaTime = seconds; }
    bool IsPaused() const { return m_paused; }
    void SetFocus(bool focused);
    bool HasFocus() const { return m_focused; }

    // Hooks of one phase run in the order added; adding or removing during a phase is safe.
    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int token);

    ServiceRegistry& Services() { return m_services; }
    detail::TimeState& TimeState() { return m_time; }
    const detail::TimeState& TimeState() const { return m_time; }
    const EngineOptions& Options() const { return m_options; }
    // Reading of the real-time clock at construction.
    double ClockStart() const { return m_clockStart; }
    bool IsInFrame() const { return m_inFrame; }
    int FrameCount() const { return m_time.FrameCount; }
    // Increases on every change of the object hierarchy: creation, destruction, re-parenting, sibling order
    // and activation.
    std::uint64_t HierarchyVersion() const;

    detail::World& World() { return *m_world; }
    detail::RoutineScheduler& Routines() { return *m_routines; }

private:
    struct Hook {
        int Token;
        FramePhase Phase;
        std::function<void()> Function;
    };

    void AdvanceTime();
    void RunHooks(FramePhase phase);
    void RunQuitPath();
    void WaitForTargetFrameRate();

    EngineOptions m_options;
    Engine* m_previous = nullptr;
    detail::TimeState m_time;
    ServiceRegistry m_services;
    std::unique_ptr<detail::World> m_world;
    std::unique_ptr<detail::RoutineScheduler> m_routines;
    std::vector<Hook> m_hooks;
    std::vector<Hook> m_quitHooks;
    int m_nextHookToken = 1;
    double m_clockStart = 0.0;
    double m_lastClock = 0.0;
    double m_frameStartClock = 0.0;
    bool m_inFrame = false;
    bool m_quitRequested = false;
    bool m_hasQuit = false;
    bool m_paused = false;
    bool m_focused = true;
};

} // namespace platform
