#pragma once

#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTarget.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class TweenManager;

enum class LoopType { Restart, Yoyo, Incremental };
PLATFORM_ENUM_MEMBERS(LoopType, Restart, Yoyo, Incremental);

// Which frame delta drives a tween: UI tweens run unscaled so they keep moving at time scale 0.
enum class TweenClock { Scaled, Unscaled };
PLATFORM_ENUM_MEMBERS(TweenClock, Scaled, Unscaled);

// One animation on a timeline of `loops` x `duration` seconds after a start delay. The manager owns it and
// steps it once per frame; callers keep TweenHandles. Values are captured when the tween first starts
// (after its delay), so a tween created now animates from wherever its target stands then.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // The curve maps normalised time (0..1) to progress; it replaces the ease until SetEase is called.
    Tween& SetEase(AnimationCurve curve);
    // -1 loops forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetId(std::string id);
    Tween& SetTarget(TweenTarget target);
    Tween& SetClock(TweenClock clock);
    Tween& SetIgnoreTimeScale(bool ignore) {
        return SetClock(ignore ? TweenClock::Unscaled : TweenClock::Scaled);
    }
    // A tween that is not auto-killed stays after completing and can be restarted or played backwards.
    Tween& SetAutoKill(bool autoKill);

    Tween& OnStart(Callback callback);
    Tween& OnUpdate(Callback callback);
    Tween& OnStepComplete(Callback callback);
    // Reached the end playing forwards.
    Tween& OnComplete(Callback callback);
    // Reached the start playing backwards.
    Tween& OnBackwardComplete(Callback callback);
    Tween& OnRewind(Callback callback);
    Tween& OnKill(Callback callback);

    void Play();
    void PlayForward();
    void PlayBackwards();
    void Pause();
    void TogglePause();
    void Restart(bool includeDelay = true);
    // Jumps to the start and pauses there.
    void Rewind(bool includeDelay = true);
    // Plays backwards from where it stands to the start, skipping the loops already done.
    void SmoothRewind();
    // Jumps to the end (not for endless loops) and fires the completion.
    void Complete();
    void Kill(bool complete = false);
    // Moves to a position on the whole timeline (delay excluded) without firing callbacks.
    void Goto(float position, bool andPlay = false);

    bool IsActive() const { return !m_killed; }
    bool IsPlaying() const { return m_playing && !m_killed; }
    bool IsBackwards() const { return m_backwards; }
    bool IsComplete() const { return m_complete; }
    bool HasStarted() const { return m_started; }
    bool IsDelayComplete() const { return m_delayComplete; }

    float DelaySeconds() const { return m_delay; }
    // One loop, or all loops (infinite for endless ones); the delay is not included.
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    int Loops() const { return m_loops; }
    LoopType Loop() const { return m_loopType; }
    int CompletedLoops() const;
    const std::string& Id() const { return m_id; }
    const TweenTarget& Target() const { return m_target; }
    TweenClock Clock() const { return m_clock; }
    bool AutoKill() const { return m_autoKill; }
    const std::optional<AnimationCurve>& Curve() const { return m_curve; }
    Ease EaseType() const { return m_ease; }

    // Eased progress for a normalised time with this tween's ease or curve.
    float EaseProgress(float t) const;

protected:
    explicit Tween(float duration);

    // Reads the start values from the target; runs once, when the tween first starts.
    virtual void Startup() = 0;
    // Writes the value for an eased progress in loop `loopIndex` (used by incremental loops).
    virtual void Apply(float easedProgress, int loopIndex) = 0;

private:
    friend class TweenManager;

    void Step(float deltaTime);
    void EnsureStarted();
    void MoveTo(double position, bool fireCallbacks);
    // `atEnd` only matters for zero-length tweens, whose whole timeline is the single position 0.
    void ApplyAt(double position, bool atEnd);
    double TotalDuration() const;
    bool IsEndless() const { return m_loops < 0; }
    void Finish();
    void FinishBackwards();
    void Fire(const Callback& callback);

    float m_duration = 0.0f;
    float m_delay = 0.0f;
    double m_delayElapsed = 0.0;
    int m_loops = 1;
    LoopType m_loopType = LoopType::Restart;
    Ease m_ease = Ease::QuadraticEaseOut;
    std::optional<AnimationCurve> m_curve;
    std::string m_id;
    TweenTarget m_target;
    TweenClock m_clock = TweenClock::Scaled;
    bool m_autoKill = true;

    double m_position = 0.0;
    bool m_playing = true;
    bool m_backwards = false;
    bool m_started = false;
    bool m_delayComplete = true;
    bool m_complete = false;
    bool m_killed = false;

    Callback m_onStart;
    Callback m_onUpdate;
    Callback m_onStepComplete;
    Callback m_onComplete;
    Callback m_onBackwardComplete;
    Callback m_onRewind;
    Callback m_onKill;
};

// A weak handle: reads as empty once the tween has been killed and dropped by its manager.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tween& tween) : m_tween(tween.weak_from_this()) {}

    // Null when killed; valid for same-frame use.
    Tween* Get() const;
    Tween* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { m_tween.reset(); }

    bool IsActive() const { return Get() != nullptr; }
    bool IsPlaying() const { return Get() != nullptr && Get()->IsPlaying(); }
    // Kills the tween if it is still alive, then forgets it.
    void Kill(bool complete = false);

private:
    std::weak_ptr<Tween> m_tween;
};

} // namespace platform
