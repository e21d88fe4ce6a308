/*
 * Runs one animation along a timeline of all its loops laid end to end. Step waits out the start
 * delay, EnsureStarted lets the subclass capture its start values once, and MoveTo stores the
 * clamped position, has ApplyAt turn it into eased progress plus a loop index for Apply, and then
 * fires callbacks. Calls that jump, such as Restart, Goto and Complete, reach ApplyAt without the
 * update and step callbacks. Callbacks may restart or kill the tween, so Step, MoveTo and Finish
 * read the state flags again after firing them.
 */
#include "platform/tween/Tween.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace platform {

namespace {

// Frame deltas summed over a loop drift by a few ulps; a position this close to the end is the end, so a
// one-second tween finishes on frame 60 at 60 frames per second.
constexpr double kEndSnap = 1e-5;

} // namespace

Tween::Tween(float duration) : m_duration(std::max(0.0f, duration)) {}

Tween& Tween::SetDelay(float seconds) {
    m_delay = std::max(0.0f, seconds);
    // After the start only the stored length changes, so a running tween does not fall back into
    // waiting; a later Restart or Rewind that includes the delay uses the new value.
    if (!m_started) {
        m_delayElapsed = 0.0f;
        m_delayComplete = m_delay <= 0.0f;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    m_ease = ease;
    // EaseProgress prefers the curve whenever one is set, so a leftover curve would hide the new
    // ease.
    m_curve.reset();
    return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
    m_curve = std::move(curve);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Any negative count becomes -1 and 0 becomes 1, so m_loops is never 0 and the sign alone
    // tells endless tweens apart.
    m_loops = loops < 0 ? -1 : std::max(1, loops);
    m_loopType = type;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    m_id = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(TweenTarget target) {
    m_target = std::move(target);
    return *this;
}

Tween& Tween::SetClock(TweenClock clock) {
    m_clock = clock;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    m_autoKill = autoKill;
    return *this;
}

Tween& Tween::OnStart(Callback callback) {
    m_onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
    m_onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(Callback callback) {
    m_onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    m_onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnBackwardComplete(Callback callback) {
    m_onBackwardComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnRewind(Callback callback) {
    m_onRewind = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(Callback callback) {
    m_onKill = std::move(callback);
    return *this;
}

void Tween::Play() {
    if (m_killed || (m_complete && !m_backwards)) {
        return;
    }
    m_playing = true;
}

void Tween::PlayForward() {
    if (m_killed) {
        return;
    }
    m_backwards = false;
    if (!m_complete) {
        m_playing = true;
    }
}

void Tween::PlayBackwards() {
    if (m_killed) {
        return;
    }
    // Must be read before m_complete is cleared below. A zero-length tween has position 0 at both
    // ends, so only the completion flag shows that there is something to play back.
    const bool canMove = m_started && (m_position > 0.0 || (m_duration <= 0.0f && m_complete));
    m_backwards = true;
    m_complete = false;
    m_playing = canMove;
}

void Tween::Pause() {
    m_playing = false;
}

void Tween::TogglePause() {
    if (m_playing) {
        Pause();
    } else {
        Play();
    }
}

void Tween::Restart(bool includeDelay) {
    if (m_killed) {
        return;
    }
    m_backwards = false;
    m_complete = false;
    m_playing = true;
    m_position = 0.0;
    m_delayElapsed = 0.0;
    m_delayComplete = !(includeDelay && m_delay > 0.0f);
    // A tween that has never started and still has a delay to wait is left untouched, so Startup
    // captures its values when the delay ends and not now.
    if (m_started || m_delayComplete) {
        EnsureStarted();
        ApplyAt(0.0, false);
    }
}

void Tween::Rewind(bool includeDelay) {
    if (m_killed) {
        return;
    }
    // Taken before the reset below; OnRewind stays silent for a tween that was already at its
    // start.
    const bool moved = m_position > 0.0 || m_complete;
    m_playing = false;
    m_backwards = false;
    m_complete = false;
    m_position = 0.0;
    if (includeDelay) {
        m_delayElapsed = 0.0;
        m_delayComplete = m_delay <= 0.0f;
    }
    if (m_started) {
        ApplyAt(0.0, false);
    }
    if (moved) {
        Fire(m_onRewind);
    }
}

void Tween::SmoothRewind() {
    const bool zeroLengthAtEnd = m_duration <= 0.0f && m_complete;
    if (m_killed || !m_started || (m_position <= 0.0 && !zeroLengthAtEnd)) {
        return;
    }
    // Folds the position into the first loop so that only one loop is played back. With 2-second
    // loops, position 5 is loop 2, local 1, and becomes position 1. Incremental loops are left
    // alone because their value depends on the loop index, so folding would make it jump.
    if (m_duration > 0.0f && m_loopType != LoopType::Incremental) {
        const double duration = m_duration;
        double loop = std::floor(m_position / duration);
        if (!IsEndless()) {
            // At the very end of three 2-second loops, floor(6 / 2) gives 3; the cap to loop 2
            // leaves local at 2, the end of a loop, where 0 would jump to its start.
            loop = std::min(loop, static_cast<double>(m_loops - 1));
        }
        double local = m_position - loop * duration;
        // Odd yoyo loops run mirrored: position 3 of 2-second loops is shown at half progress, and
        // the folded position 2 - 1 = 1 shows the same value.
        if (m_loopType == LoopType::Yoyo && static_cast<long long>(loop) % 2 == 1) {
            local = duration - local;
        }
        m_position = local;
    }
    m_delayComplete = true;
    m_backwards = true;
    m_complete = false;
    m_playing = true;
}

void Tween::Complete() {
    if (m_killed || IsEndless()) {
        return;
    }
    // Start values have to be captured before MoveTo applies the end value. The direction is also
    // set first, since MoveTo derives the end flag of a zero-length tween from it.
    EnsureStarted();
    m_delayComplete = true;
    m_backwards = false;
    MoveTo(TotalDuration(), false);
    Finish();
}

void Tween::Kill(bool complete) {
    if (m_killed) {
        return;
    }
    if (complete && !IsEndless() && !m_complete) {
        Complete();
    }
    // Complete may already have killed the tween through auto-kill or a callback; going on would
    // fire OnKill twice.
    if (m_killed) {
        return;
    }
    m_killed = true;
    m_playing = false;
    Fire(m_onKill);
}

void Tween::Goto(float position, bool andPlay) {
    if (m_killed) {
        return;
    }
    EnsureStarted();
    m_delayComplete = true;
    MoveTo(position, false);
    // Completion is worked out here because MoveTo without callbacks never reaches Finish; landing
    // on the end therefore marks the tween complete without OnComplete or auto-kill.
    m_complete = !IsEndless() && !m_backwards && m_position >= TotalDuration();
    m_playing = andPlay && !m_complete;
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) {
        return m_duration;
    }
    return IsEndless() ? Mathf::Infinity : m_duration * static_cast<float>(m_loops);
}

float Tween::Elapsed(bool includeLoops) const {
    if (includeLoops || m_duration <= 0.0f) {
        return static_cast<float>(m_position);
    }
    // With 2-second loops, position 5 has two loops done and gives 5 - 2 * 2 = 1.
    return static_cast<float>(m_position - CompletedLoops() * static_cast<double>(m_duration));
}

int Tween::CompletedLoops() const {
    if (m_duration <= 0.0f) {
        return m_complete ? std::max(1, m_loops) : 0;
    }
    const int loops = static_cast<int>(std::floor(m_position / m_duration));
    return IsEndless() ? loops : std::min(loops, m_loops);
}

float Tween::EaseProgress(float t) const {
    return m_curve ? m_curve->Evaluate(t) : Easing::Evaluate(m_ease, t);
}

void Tween::Step(float deltaTime) {
    if (m_killed || !m_playing) {
        return;
    }
    // Checked before anything is applied, so a tween whose target has gone ends without
    // completing.
    if (!m_target.IsAlive()) {
        Kill(false);
        return;
    }
    double delta = deltaTime;
    if (!m_backwards && !m_delayComplete) {
        m_delayElapsed += delta;
        if (m_delayElapsed < m_delay - kEndSnap) {
            return;
        }
        // Time beyond the delay goes into the animation: a 0.5 delay stepped by 0.2 ends at 0.6
        // and moves the tween by 0.1. The max covers a delay that ended up to kEndSnap early,
        // where the difference is negative.
        delta = std::max(0.0, m_delayElapsed - m_delay);
        m_delayComplete = true;
    }
    EnsureStarted();
    if (m_killed) {
        return;
    }
    MoveTo(m_position + (m_backwards ? -delta : delta), true);
}

void Tween::EnsureStarted() {
    if (m_started) {
        return;
    }
    // Set before Startup and the callback, so a call from OnStart that needs a started tween does
    // not start it a second time.
    m_started = true;
    Startup();
    Fire(m_onStart);
}

void Tween::MoveTo(double position, bool fireCallbacks) {
    const double total = TotalDuration();
    const double previous = m_position;
    position = std::clamp(position, 0.0, total);
    if (!IsEndless() && total - position < kEndSnap) {
        position = total;
    }
    // Snaps to the start only when moving back; a tiny first step forwards would otherwise be
    // thrown away.
    if (position < kEndSnap && position < previous) {
        position = 0.0;
    }
    m_position = position;
    ApplyAt(position, !m_backwards);
    if (!fireCallbacks) {
        return;
    }
    Fire(m_onUpdate);
    if (m_onStepComplete && m_duration > 0.0f) {
        const long long before = static_cast<long long>(std::floor(previous / m_duration));
        const long long after = static_cast<long long>(std::floor(position / m_duration));
        // Fires once per loop boundary crossed in either direction: with 1-second loops, a step
        // from 0.9 to 3.2 fires three times. A callback that kills the tween ends the series.
        for (long long crossed = std::llabs(after - before); crossed > 0 && !m_killed; --crossed) {
            Fire(m_onStepComplete);
        }
    }
    if (m_killed) {
        return;
    }
    // Tests the members and not the local position, because a callback may have moved or reversed
    // the tween.
    if (!m_backwards && !IsEndless() && m_position >= total) {
        Finish();
    } else if (m_backwards && m_position <= 0.0) {
        FinishBackwards();
    }
}

void Tween::ApplyAt(double position, bool atEnd) {
    if (m_duration <= 0.0f) {
        Apply(EaseProgress(atEnd ? 1.0f : 0.0f), std::max(0, m_loops - 1));
        return;
    }
    const double duration = m_duration;
    long long loop = 0;
    double local = 0.0;
    // The end belongs to the last loop. For three 2-second loops, position 6 would otherwise give
    // loop 3, local 0, and show the start of a fourth loop.
    if (!IsEndless() && position >= TotalDuration()) {
        loop = m_loops - 1;
        local = duration;
    } else {
        loop = static_cast<long long>(std::floor(position / duration));
        local = position - static_cast<double>(loop) * duration;
    }
    float t = static_cast<float>(local / duration);
    // Time is mirrored before easing, so the way back retraces the eased path: position 2.5 of
    // 2-second loops has t = 0.25 and becomes 0.75.
    if (m_loopType == LoopType::Yoyo && loop % 2 == 1) {
        t = 1.0f - t;
    }
    Apply(EaseProgress(t), m_loopType == LoopType::Incremental ? static_cast<int>(loop) : 0);
}

double Tween::TotalDuration() const {
    if (IsEndless()) {
        return std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(m_duration) * m_loops;
}

void Tween::Finish() {
    m_complete = true;
    m_playing = false;
    Fire(m_onComplete);
    // OnComplete may have restarted the tween or sent it backwards; it is then in use again and
    // must not be killed.
    if (m_autoKill && m_complete && !m_playing) {
        Kill(false);
    }
}

void Tween::FinishBackwards() {
    m_playing = false;
    Fire(m_onBackwardComplete);
}

void Tween::Fire(const Callback& callback) {
    if (!callback) {
        return;
    }
    // The callback may replace its own slot on the tween, which would destroy the function object
    // while it runs; the copy keeps it alive.
    Callback copy = callback;
    copy();
}

Tween* TweenHandle::Get() const {
    auto tween = m_tween.lock();
    if (!tween || !tween->IsActive()) {
        return nullptr;
    }
    // The lock ends on return, so the pointer holds only as long as the manager or another owner
    // keeps the tween.
    return tween.get();
}

void TweenHandle::Kill(bool complete) {
    if (auto* tween = Get()) {
        tween->Kill(complete);
    }
    m_tween.reset();
}

} // namespace platform
