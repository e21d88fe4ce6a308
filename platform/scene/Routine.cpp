/*
 * Connects coroutine suspension to the scheduler. A co_await on a wait type becomes a WaitAwaiter,
 * which either continues at once or registers the coroutine with the scheduler recorded in its
 * promise. Awaiting another Routine switches straight into the child, and the child's final
 * suspend switches back to the parent, so the scheduler resumes only the innermost coroutine.
 */
#include "platform/scene/Routine.h"

#include "platform/scene/Log.h"
#include "platform/scene/RoutineScheduler.h"

#include <cassert>
#include <string>

namespace platform {

namespace {

Routine::WaitAwaiter MakeWait(detail::RoutineWait wait, double value = 0.0,
                              std::function<bool()> predicate = {}) {
    return Routine::WaitAwaiter{static_cast<int>(wait), value, std::move(predicate)};
}

} // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    if (std::coroutine_handle<> continuation = finished.promise().Continuation) {
        return continuation;
    }
    // A root routine has no parent; the no-op handle returns control to whoever called resume, and
    // the frame stays suspended until its owner destroys it.
    return std::noop_coroutine();
}

bool Routine::WaitAwaiter::await_ready() {
    auto wait = static_cast<detail::RoutineWait>(Kind);
    if (wait == detail::RoutineWait::Until) {
        // An empty predicate counts as already satisfied, so an empty function never reaches the
        // scheduler's per-frame check.
        return !Predicate || Predicate();
    }
    if (wait == detail::RoutineWait::While) {
        return !Predicate || !Predicate();
    }
    return false;
}

void Routine::WaitAwaiter::await_suspend(Handle waiting) {
    detail::RoutineScheduler* scheduler = waiting.promise().Scheduler;
    assert(scheduler != nullptr && "a Routine must be started with StartRoutine before it can wait");
    scheduler->Suspend(waiting, static_cast<detail::RoutineWait>(Kind), Value, std::move(Predicate));
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& child = Child.promise();
    // A child never passes through Start, so its own waits work only because it inherits these
    // from the parent.
    child.State = parent.promise().State;
    child.Scheduler = parent.promise().Scheduler;
    child.Continuation = parent;
    return Child;
}

void Routine::ChildAwaiter::await_resume() const {
    // Runs in the parent, so a child's failure surfaces at the parent's co_await and can be caught
    // there.
    if (Child && Child.promise().Exception) {
        std::rethrow_exception(Child.promise().Exception);
    }
}

void Routine::promise_type::unhandled_exception() noexcept {
    // With a parent waiting, the exception is kept for its await_resume. A root has nobody to
    // rethrow to, so the error is logged and the routine ends.
    if (Continuation) {
        Exception = std::current_exception();
        return;
    }
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Error(std::string("exception in routine: ") + error.what());
    } catch (...) {
        Log::Error("exception in routine");
    }
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) noexcept {
    return MakeWait(detail::RoutineWait::NextFrame);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) noexcept {
    return MakeWait(detail::RoutineWait::EndOfFrame);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Seconds wait) noexcept {
    return MakeWait(detail::RoutineWait::ScaledTime, wait.Duration);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(RealSeconds wait) noexcept {
    return MakeWait(detail::RoutineWait::RealTime, wait.Duration);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Until wait) noexcept {
    return MakeWait(detail::RoutineWait::Until, 0.0, std::move(wait.Predicate));
}

Routine::WaitAwaiter Routine::promise_type::await_transform(While wait) noexcept {
    return MakeWait(detail::RoutineWait::While, 0.0, std::move(wait.Predicate));
}

} // namespace platform
