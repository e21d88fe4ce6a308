/*
 * Owns the tweens of an engine, steps them from a frame hook and runs bulk operations on those a
 * selector matches. Callbacks may create or kill tweens at any point, so killed tweens stay in
 * m_tweens until RemoveKilled runs outside a step, and bulk operations work on copies of the list.
 * Queries therefore filter by IsActive and do not rely on the list's size.
 */
#include "platform/tween/TweenManager.h"

#include "platform/scene/Engine.h"

#include <algorithm>

namespace platform {

TweenManager& TweenManager::Of(Engine& engine) {
    if (auto* existing = engine.Services().Get<TweenManager>()) {
        return *existing;
    }
    // The hook is added only together with the service; adding it on each call would step every
    // tween several times per frame.
    TweenManager& manager = engine.Services().Emplace<TweenManager>();
    // Services outlive every frame of their engine, so the hook never sees a dead manager.
    engine.AddFrameHook(FramePhase::TweenStep, [&manager, &engine] {
        const auto& time = engine.TimeState();
        manager.Step(static_cast<float>(time.DeltaTime), static_cast<float>(time.UnscaledDeltaTime));
    });
    return manager;
}

TweenManager& TweenManager::Current() {
    return Of(Engine::Require());
}

bool TweenSelector::Matches(const Tween& tween) const {
    if (m_byId) {
        return tween.Id() == m_id;
    }
    // The null test keeps a selector without a target from matching tweens that have no target
    // key.
    return m_target != nullptr && tween.Target().Key() == m_target;
}

void TweenManager::Adopt(std::shared_ptr<Tween> tween) {
    // These setters overwrite what the tween already has, and SetEase also drops a curve, so
    // individual settings must be made after adoption.
    tween->SetEase(m_defaults.EaseType);
    tween->SetAutoKill(m_defaults.AutoKill);
    tween->SetClock(m_defaults.Clock);
    if (!m_defaults.AutoPlay) {
        tween->Pause();
    }
    m_tweens.push_back(std::move(tween));
}

void TweenManager::Step(float scaledDelta, float unscaledDelta) {
    ++m_stepDepth;
    // Tweens added by callbacks sit past `count` and wait for the next step.
    const size_t count = m_tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // The copy keeps the tween alive and stays valid if a callback adds tweens and the vector
        // reallocates. The index stays valid because RemoveKilled erases nothing while m_stepDepth
        // is above 0.
        std::shared_ptr<Tween> tween = m_tweens[i];
        tween->Step(tween->Clock() == TweenClock::Unscaled ? unscaledDelta : scaledDelta);
    }
    --m_stepDepth;
    RemoveKilled();
}

void TweenManager::RemoveKilled() {
    if (m_stepDepth > 0) {
        return;
    }
    std::erase_if(m_tweens, [](const std::shared_ptr<Tween>& tween) { return !tween->IsActive(); });
}

template <class Action>
int TweenManager::ForEach(const TweenSelector& which, Action action) {
    // A snapshot, since callbacks fired by the action may create or kill tweens.
    std::vector<std::shared_ptr<Tween>> matches;
    for (const auto& tween : m_tweens) {
        if (tween->IsActive() && which.Matches(*tween)) {
            matches.push_back(tween);
        }
    }
    int reached = 0;
    for (const auto& tween : matches) {
        // An earlier action may have killed this one: if the first of three matches kills the
        // second, the result is 2.
        if (tween->IsActive()) {
            action(*tween);
            ++reached;
        }
    }
    return reached;
}

// The result counts the tweens reached, not those that changed; a completed tween ignores Play but
// is still counted.
int TweenManager::Play(const TweenSelector& which) {
    return ForEach(which, [](Tween& tween) { tween.Play(); });
}

int TweenManager::PlayForward(const TweenSelector& which) {
    return ForEach(which, [](Tween& tween) { tween.PlayForward(); });
}

int TweenManager::PlayBackwards(const TweenSelector& which) {
    return ForEach(which, [](Tween& tween) { tween.PlayBackwards(); });
}

int TweenManager::Pause(const TweenSelector& which) {
    return ForEach(which, [](Tween& tween) { tween.Pause(); });
}

int TweenManager::TogglePause(const TweenSelector& which) {
    return ForEach(which, [](Tween& tween) { tween.TogglePause(); });
}

int TweenManager::Restart(const TweenSelector& which, bool includeDelay) {
    return ForEach(which, [includeDelay](Tween& tween) { tween.Restart(includeDelay); });
}

int TweenManager::Rewind(const TweenSelector& which, bool includeDelay) {
    return ForEach(which, [includeDelay](Tween& tween) { tween.Rewind(includeDelay); });
}

int TweenManager::SmoothRewind(const TweenSelector& which) {
    return ForEach(which, [](Tween& tween) { tween.SmoothRewind(); });
}

// Tweens that auto-kill on completion become inactive at once but stay in the list until the next
// cleanup.
int TweenManager::Complete(const TweenSelector& which) {
    return ForEach(which, [](Tween& tween) { tween.Complete(); });
}

int TweenManager::Kill(const TweenSelector& which, bool complete) {
    const int reached = ForEach(which, [complete](Tween& tween) { tween.Kill(complete); });
    // Inside a step this does nothing, and the cleanup at the end of Step removes them.
    RemoveKilled();
    return reached;
}

void TweenManager::KillAll(bool complete) {
    // Iterates over a copy because callbacks may add tweens; those added meanwhile are not killed.
    std::vector<std::shared_ptr<Tween>> all = m_tweens;
    for (const auto& tween : all) {
        tween->Kill(complete);
    }
    RemoveKilled();
}

bool TweenManager::IsTweening(const TweenSelector& which, bool onlyPlaying) const {
    return std::any_of(m_tweens.begin(), m_tweens.end(), [&](const std::shared_ptr<Tween>& tween) {
        // Paused tweens count unless onlyPlaying is set; tweens waiting out their delay count as
        // playing.
        return tween->IsActive() && which.Matches(*tween) && (!onlyPlaying || tween->IsPlaying());
    });
}

std::vector<TweenHandle> TweenManager::Find(const TweenSelector& which) const {
    std::vector<TweenHandle> found;
    for (const auto& tween : m_tweens) {
        if (tween->IsActive() && which.Matches(*tween)) {
            found.emplace_back(*tween);
        }
    }
    return found;
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(
        std::count_if(m_tweens.begin(), m_tweens.end(),
                      [](const std::shared_ptr<Tween>& tween) { return tween->IsActive(); }));
}

int TweenManager::PlayingCount() const {
    return static_cast<int>(
        std::count_if(m_tweens.begin(), m_tweens.end(),
                      [](const std::shared_ptr<Tween>& tween) { return tween->IsPlaying(); }));
}

} // namespace platform
