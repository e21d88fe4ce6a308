/*
 * Drives the scene frame by frame and delivers pause, focus and quit notices to components.
 * RunFrame advances time first, then runs the world's steps, the routines and the hooks placed
 * between them, and leaves destruction and a pending scene load to the end. A shared stack of
 * engines decides which one Current() returns, and an engine is put on top while its callbacks
 * run. RequestQuit made during a frame waits until that frame is finished, whereas Quit acts at
 * once.
 */
#include "platform/scene/Engine.h"

#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace platform {

namespace {

// Live engines, oldest first; the last one is current.
std::vector<Engine*>& EngineStack() {
    static std::vector<Engine*> stack;
    return stack;
}

// Makes an engine current for the duration of a call into it, so callbacks create objects in the right world.
class CurrentScope {
public:
    explicit CurrentScope(Engine* engine) : m_engine(engine) {
        auto& stack = EngineStack();
        // Already on top, so nothing is pushed, and the destructor must leave the existing entry
        // to whoever added it.
        if (!stack.empty() && stack.back() == engine) {
            return;
        }
        stack.push_back(engine);
        m_pushed = true;
    }
    ~CurrentScope() {
        if (!m_pushed) {
            return;
        }
        auto& stack = EngineStack();
        // A callback may have created another engine above this entry, or destroyed this engine
        // and its entries. Searching from the back removes the newest entry and leaves the
        // constructor's in place.
        auto it = std::find(stack.rbegin(), stack.rend(), m_engine);
        if (it != stack.rend()) {
            stack.erase(std::next(it).base());
        }
    }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

private:
    Engine* m_engine;
    bool m_pushed = false;
};

} // namespace

Engine::Engine(EngineOptions options) : m_options(std::move(options)) {
    m_time.TargetFrameRate = m_options.TargetFrameRate;
    // Pushed before the world and scheduler are built, so Current() already finds this engine
    // during their construction.
    EngineStack().push_back(this);
    m_world = std::make_unique<detail::World>(*this);
    m_routines = std::make_unique<detail::RoutineScheduler>(*this);
    if (m_options.RealTimeClock) {
        m_clockStart = m_options.RealTimeClock();
        m_lastClock = m_clockStart;
    }
}

Engine::~Engine() {
    {
        CurrentScope current(this);
        m_world->DestroyEverything();
        m_routines->StopEverything();
        m_world->FreeGraveyard();
        m_services.Clear();
        // Repeated after the services are cleared, so objects created during that step are
        // destroyed too.
        m_world->DestroyEverything();
        m_world->FreeGraveyard();
        m_hooks.clear();
        m_quitHooks.clear();
    }
    m_routines.reset();
    m_world.reset();
    auto& stack = EngineStack();
    std::erase(stack, this);
}

Engine* Engine::Current() {
    auto& stack = EngineStack();
    return stack.empty() ? nullptr : stack.back();
}

Engine& Engine::Require() {
    Engine* engine = Current();
    assert(engine != nullptr && "no Engine exists: create one before touching the scene");
    return *engine;
}

std::uint64_t Engine::HierarchyVersion() const {
    return m_world->HierarchyVersion();
}

void Engine::RunFrame() {
    assert(!m_inFrame && "RunFrame called from inside a frame");
    CurrentScope current(this);
    m_inFrame = true;
    m_frameStartClock = m_options.RealTimeClock ? m_options.RealTimeClock() : 0.0;
    AdvanceTime();
    RunHooks(FramePhase::SampleInput);
    m_world->RunStartStep();
    m_world->RunUpdate();
    m_world->RunDelayedCalls();
    m_routines->ResumeDue();
    RunHooks(FramePhase::TweenStep);
    m_world->RunLateUpdate();
    RunHooks(FramePhase::Render);
    m_routines->ResumeEndOfFrame();
    RunHooks(FramePhase::EndOfFrame);
    m_world->FlushDestroys();
    // Cleared before the scene load, so a RequestQuit made while loading runs the quit path
    // straight away.
    m_inFrame = false;
    detail::ProcessPendingSceneLoad();
    m_world->FreeGraveyard();
    ++m_time.FrameCount;
    // m_hasQuit is already set if Quit ran during the frame, and the path must not run twice.
    if (m_quitRequested && !m_hasQuit) {
        RunQuitPath();
    }
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !m_hasQuit; ++i) {
        RunFrame();
    }
}

void Engine::Run() {
    while (!m_hasQuit) {
        RunFrame();
        WaitForTargetFrameRate();
    }
}

void Engine::RequestQuit() {
    m_quitRequested = true;
    if (!m_inFrame && !m_hasQuit) {
        RunQuitPath();
    }
}

void Engine::Quit() {
    m_quitRequested = true;
    if (!m_hasQuit) {
        RunQuitPath();
    }
}

int Engine::AddQuitHook(std::function<void()> hook) {
    int token = m_nextHookToken++;
    m_quitHooks.push_back(Hook{token, FramePhase::EndOfFrame, std::move(hook)});
    return token;
}

void Engine::RemoveQuitHook(int token) {
    std::erase_if(m_quitHooks, [&](const Hook& hook) { return hook.Token == token; });
}

void Engine::SetPaused(bool paused) {
    if (m_paused == paused) {
        return;
    }
    // Set before the callbacks, so a nested call with the same value returns early. RunFrame
    // itself does not check this flag.
    m_paused = paused;
    CurrentScope current(this);
    for (Component* component : m_world->CollectLiveComponents()) {
        if (component->IsActiveAndEnabled()) {
            component->OnApplicationPause(paused);
        }
    }
}

void Engine::SetFocus(bool focused) {
    if (m_focused == focused) {
        return;
    }
    m_focused = focused;
    CurrentScope current(this);
    for (Component* component : m_world->CollectLiveComponents()) {
        // Tested just before each call, since an earlier callback may have disabled this
        // component.
        if (component->IsActiveAndEnabled()) {
            component->OnApplicationFocus(focused);
        }
    }
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    int token = m_nextHookToken++;
    m_hooks.push_back(Hook{token, phase, std::move(hook)});
    return token;
}

void Engine::RemoveFrameHook(int token) {
    for (Hook& hook : m_hooks) {
        if (hook.Token == token) {
            // Cleared rather than erased so a phase that is running keeps valid indices.
            hook.Function = nullptr;
        }
    }
}

void Engine::AdvanceTime() {
    double raw = m_options.FixedDeltaTime;
    if (m_options.RealTimeClock) {
        double now = m_options.RealTimeClock();
        raw = std::max(0.0, now - m_lastClock);
        m_lastClock = now;
        m_time.RealTime = now - m_clockStart;
    } else {
        m_time.RealTime += raw;
    }
    // Caps the step after a stall: RealTime still takes the full gap, but game time does not.
    // TimeScale applies after the cap, so an unscaled step of 0.02 s at scale 0.5 gives a
    // DeltaTime of 0.01.
    double unscaled = std::min(raw, static_cast<double>(Time::kMaximumDeltaTime));
    m_time.UnscaledDeltaTime = unscaled;
    m_time.DeltaTime = unscaled * m_time.TimeScale;
    m_time.UnscaledTime += unscaled;
    m_time.ScaledTime += m_time.DeltaTime;
}

void Engine::RunHooks(FramePhase phase) {
    // Fixed before the loop, so a hook added by a running hook waits until this phase next runs.
    std::size_t count = m_hooks.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_hooks[i].Phase == phase && m_hooks[i].Function) {
            // Copied because the hook may add another and reallocate m_hooks, or remove itself,
            // while it is running.
            std::function<void()> hook = m_hooks[i].Function;
            hook();
        }
    }
    std::erase_if(m_hooks, [](const Hook& hook) { return !hook.Function; });
}

void Engine::RunQuitPath() {
    // Set first so that Quit or RequestQuit called from a callback does not start the path again.
    m_hasQuit = true;
    CurrentScope current(this);
    for (Component* component : m_world->CollectLiveComponents()) {
        if (component->IsActiveAndEnabled()) {
            component->OnApplicationQuit();
        }
    }
    // The copy lets hooks add or remove quit hooks while this loop runs; one removed by an earlier
    // hook is still called.
    std::vector<Hook> hooks = m_quitHooks;
    for (const Hook& hook : hooks) {
        if (hook.Function) {
            hook.Function();
        }
    }
}

void Engine::WaitForTargetFrameRate() {
    if (!m_options.RealTimeClock || !m_options.Sleep || m_time.TargetFrameRate <= 0) {
        return;
    }
    double elapsed = m_options.RealTimeClock() - m_frameStartClock;
    // At 60 frames per second with 10 ms used, about 6.7 ms are left to sleep. A late frame does
    // not sleep, and its lateness is not carried over to the next.
    double remaining = 1.0 / m_time.TargetFrameRate - elapsed;
    if (remaining > 0.0) {
        m_options.Sleep(remaining);
    }
}

} // namespace platform
