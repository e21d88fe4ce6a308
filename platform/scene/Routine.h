#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

namespace detail {
struct RoutineState;
class RoutineScheduler;

// Coroutine frames come from size-class pools so the frames of many routines sit close together.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;
} // namespace detail

// Awaitables of a Routine. Every wait lasts at least until the next frame's routine step, except `Until`
// and `While`, which continue at once when their condition already allows it, and `EndOfFrame`, which
// continues after this frame's render.
struct NextFrame {};
struct EndOfFrame {};
// Scaled time: frozen while the time scale is 0.
struct Seconds {
    constexpr Seconds() = default;
    template <typename Number>
    requires std::is_arithmetic_v<Number>
    constexpr Seconds(Number duration) : Duration(static_cast<double>(duration)) {}
    double Duration = 0.0;
};
// Unscaled time.
struct RealSeconds {
    constexpr RealSeconds() = default;
    template <typename Number>
    requires std::is_arithmetic_v<Number>
    constexpr RealSeconds(Number duration) : Duration(static_cast<double>(duration)) {}
    double Duration = 0.0;
};
// Continues once the predicate returns true (checked once per frame in the routine step).
struct Until {
    std::function<bool()> Predicate;
};
// Continues once the predicate returns false.
struct While {
    std::function<bool()> Predicate;
};

// A coroutine run by the engine on behalf of a component: `Routine Blink() { ...; co_await NextFrame{}; }`
// then `StartRoutine(Blink())`. Created suspended; StartRoutine runs it at once up to its first co_await.
// Awaiting another Routine runs that one inline and continues when it finishes.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct WaitAwaiter {
        int Kind;
        double Value;
        std::function<bool()> Predicate;

        bool await_ready();
        void await_suspend(Handle waiting);
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        Handle Child;

        bool await_ready() const noexcept { return !Child || Child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };

    struct promise_type {
        // Scheduling state of the started routine at the root of the awaiting chain.
        detail::RoutineState* State = nullptr;
        detail::RoutineScheduler* Scheduler = nullptr;
        std::coroutine_handle<> Continuation;
        std::exception_ptr Exception;

        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FreeRoutineFrame(frame, size);
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        WaitAwaiter await_transform(NextFrame) noexcept;
        WaitAwaiter await_transform(EndOfFrame) noexcept;
        WaitAwaiter await_transform(Seconds wait) noexcept;
        WaitAwaiter await_transform(RealSeconds wait) noexcept;
        WaitAwaiter await_transform(Until wait) noexcept;
        WaitAwaiter await_transform(While wait) noexcept;
        ChildAwaiter await_transform(Routine& child) noexcept { return {child.m_handle}; }
        ChildAwaiter await_transform(Routine&& child) noexcept { return {child.m_handle}; }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool IsValid() const { return static_cast<bool>(m_handle); }
    bool IsDone() const { return !m_handle || m_handle.done(); }
    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(Handle handle) : m_handle(handle) {}
    void Destroy() {
        if (m_handle) {
            m_handle.destroy();
            m_handle = {};
        }
    }

    Handle m_handle;
};

// Names one started routine for StopRoutine. Id 0 is "none" (a routine that finished inline also returns
// a handle whose routine is no longer running).
struct RoutineHandle {
    std::uint64_t Id = 0;

    bool IsValid() const { return Id != 0; }
    friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.Id == b.Id; }
};

} // namespace platform
