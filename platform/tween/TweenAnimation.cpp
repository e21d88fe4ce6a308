/*
 * Turns content-defined entries into live tweens and controls them by id. m_entries and m_tweens
 * run in parallel: Build passes an entry to Create, configures the resulting tween and stores a
 * weak handle at the same index. The control methods go through ForEach, which asks Live for each
 * matching tween, and Live starts the component or rebuilds a killed tween where needed. Setters
 * that change an end value, curve or ease write to both the entry and the tween, so a rebuild
 * keeps the change. Completion comes back through callbacks that raise the component's two events
 * with the entry's id.
 */
#include "platform/tween/TweenAnimation.h"

#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

#include <algorithm>

namespace platform {

namespace {

Vector3 AsVector3(Vector4 v) {
    return {v.x, v.y, v.z};
}
Vector2 AsVector2(Vector4 v) {
    return {v.x, v.y};
}
Color AsColor(Vector4 v) {
    return {v.x, v.y, v.z, v.w};
}

template <class T>
Tween* Configure(ValueTween<T>& tween, const TweenAnimationEntry& entry, T end) {
    // From takes precedence: an entry with both flags set is not made relative.
    if (entry.From) {
        tween.From(end);
    } else if (entry.Relative) {
        tween.SetRelative();
    }
    return &tween;
}

template <class T>
void ChangeEnd(Tween* tween, T end, bool snap) {
    // Does nothing when the tween animates another value type, which lets ChangeEndValue try
    // several types in turn.
    if (auto* typed = dynamic_cast<ValueTween<T>*>(tween)) {
        typed->ChangeEndValue(end, snap);
    }
}

} // namespace

void TweenAnimation::Add(TweenAnimationEntry entry) {
    m_entries.push_back(std::move(entry));
    // Keeps both vectors the same length, because one index serves both. The empty handle is
    // filled here after the start, or by Start before it.
    m_tweens.emplace_back();
    if (m_started) {
        Build(m_entries.size() - 1);
    }
}

void TweenAnimation::Start() {
    m_started = true;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // Start can run more than once, since Live calls it when a request arrives early; tweens
        // that already exist are kept and not doubled.
        if (!m_tweens[i]) {
            Build(i);
        }
    }
}

void TweenAnimation::OnDestroy() {
    for (TweenHandle& tween : m_tweens) {
        // Passes false so that the tweens stop where they are and raise no completion events.
        tween.Kill(false);
    }
}

Tween* TweenAnimation::Create(const TweenAnimationEntry& entry) {
    GameObject* object = entry.Target.Get() != nullptr ? entry.Target.Get() : GetGameObject();
    Transform& transform = *object->GetTransform();
    auto* rect = object->GetComponent<RectTransform>();
    auto* graphic = object->GetComponent<Graphic>();
    const Vector4 end = entry.EndValue;
    // A null result leaves the entry's handle empty. Live then tries to build it again on the next
    // request, which repeats the warning until the component is there.
    const auto missing = [&](const char* what) -> Tween* {
        Log::Warning("Tween animation " + entry.Id + " on " + object->GetName() + " needs a " + what);
        return nullptr;
    };
    switch (entry.Kind) {
    case TweenAnimationKind::Move:
        return Configure(Tweens::Move(transform, AsVector3(end), entry.Duration), entry, AsVector3(end));
    case TweenAnimationKind::LocalMove:
        return Configure(Tweens::LocalMove(transform, AsVector3(end), entry.Duration), entry, AsVector3(end));
    case TweenAnimationKind::Rotate:
        return Configure<Vector3>(Tweens::Rotate(transform, AsVector3(end), entry.Duration), entry,
                                  AsVector3(end));
    case TweenAnimationKind::LocalRotate:
        return Configure<Vector3>(Tweens::LocalRotate(transform, AsVector3(end), entry.Duration), entry,
                                  AsVector3(end));
    case TweenAnimationKind::Scale:
        return Configure(Tweens::Scale(transform, AsVector3(end), entry.Duration), entry, AsVector3(end));
    case TweenAnimationKind::AnchorPos:
        if (rect == nullptr) {
            return missing("RectTransform");
        }
        return Configure(Tweens::AnchorPos(*rect, AsVector2(end), entry.Duration), entry, AsVector2(end));
    case TweenAnimationKind::AnchorPos3D:
        if (rect == nullptr) {
            return missing("RectTransform");
        }
        return Configure(Tweens::AnchorPos3D(*rect, AsVector3(end), entry.Duration), entry, AsVector3(end));
    case TweenAnimationKind::Size:
        if (rect == nullptr) {
            return missing("RectTransform");
        }
        return Configure(Tweens::SizeDelta(*rect, AsVector2(end), entry.Duration), entry, AsVector2(end));
    case TweenAnimationKind::Fade:
        if (auto* group = object->GetComponent<CanvasGroup>()) {
            return Configure(Tweens::Fade(*group, end.x, entry.Duration), entry, end.x);
        }
        // A graphic is required only when no canvas group was found, so this test has to follow
        // the group branch.
        if (graphic == nullptr) {
            return missing("CanvasGroup or Graphic");
        }
        return Configure(Tweens::Fade(*graphic, end.x, entry.Duration), entry, end.x);
    case TweenAnimationKind::Color:
        if (graphic == nullptr) {
            return missing("Graphic");
        }
        return Configure(Tweens::ColorTo(*graphic, AsColor(end), entry.Duration), entry, AsColor(end));
    case TweenAnimationKind::FillAmount:
        if (auto* image = object->GetComponent<Image>()) {
            return Configure(Tweens::FillAmount(*image, end.x, entry.Duration), entry, end.x);
        }
        return missing("Image");
    case TweenAnimationKind::LocalJump:
        // Jumps and shakes do not pass through Configure, so the entry's From and Relative flags
        // have no effect on them.
        return &Tweens::LocalJump(transform, AsVector3(end), entry.JumpPower, entry.Jumps, entry.Duration);
    case TweenAnimationKind::ShakeRotation:
        return &Tweens::ShakeRotation(transform, entry.Duration, AsVector3(end), entry.Vibrato,
                                      entry.Randomness, entry.FadeOut);
    }
    return nullptr;
}

void TweenAnimation::Build(size_t index) {
    const TweenAnimationEntry& entry = m_entries[index];
    Tween* tween = Create(entry);
    if (tween == nullptr) {
        m_tweens[index].Reset();
        return;
    }
    tween->SetId(entry.Id);
    tween->SetDelay(entry.Delay);
    // A curve wins over the ease type, the same order that Tween::EaseProgress uses.
    if (entry.Curve) {
        tween->SetEase(*entry.Curve);
    } else {
        tween->SetEase(entry.EaseType);
    }
    tween->SetLoops(entry.Loops, entry.Loop);
    // With auto-kill on, the tween would be gone after its first completion and could not be
    // rewound or played backwards.
    tween->SetAutoKill(false);
    tween->SetClock(entry.IgnoreTimeScale ? TweenClock::Unscaled : TweenClock::Scaled);
    // The tween is owned elsewhere and may outlast this component, so the callbacks hold a Ref and
    // raise nothing when it reads null. The id is copied because entry refers into m_entries,
    // whose storage can move when another entry is added.
    const Ref<TweenAnimation> self(this);
    const std::string id = entry.Id;
    tween->OnComplete([self, id] {
        if (TweenAnimation* owner = self.Get()) {
            owner->m_onForwardComplete.Raise(id);
        }
    });
    tween->OnBackwardComplete([self, id] {
        if (TweenAnimation* owner = self.Get()) {
            owner->m_onBackwardComplete.Raise(id);
        }
    });
    // A paused tween does not count its delay either, so the full delay still lies ahead when it
    // is played.
    if (!entry.AutoPlay) {
        tween->Pause();
    }
    m_tweens[index] = TweenHandle(*tween);
}

Tween* TweenAnimation::Live(size_t index) {
    if (!m_started) {
        Start();
    }
    // Still needed after Start: the handle also reads as empty when the tween was killed from
    // outside. The result is null if the entry cannot be built.
    if (!m_tweens[index]) {
        Build(index);
    }
    return m_tweens[index].Get();
}

TweenHandle TweenAnimation::TweenAt(size_t index) {
    if (index >= m_entries.size()) {
        return {};
    }
    // Called for its side effect of building the tween; if that fails, the handle returned below
    // is empty.
    Live(index);
    return m_tweens[index];
}

template <class Action>
void TweenAnimation::ForEach(std::string_view id, Action action) {
    // Works by index and reads the size on each pass, so entries added by a callback during the
    // loop neither break it nor get missed.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (!Matches(m_entries[i], id)) {
            continue;
        }
        if (Tween* tween = Live(i)) {
            action(*tween, i);
        }
    }
}

void TweenAnimation::Restart(std::string_view id, bool includeDelay) {
    ForEach(id, [includeDelay](Tween& tween, size_t) { tween.Restart(includeDelay); });
}

// A tween that finished forwards ignores Play; use Restart to run it again, or Rewind first.
void TweenAnimation::Play(std::string_view id) {
    ForEach(id, [](Tween& tween, size_t) { tween.Play(); });
}

void TweenAnimation::PlayForward(std::string_view id) {
    ForEach(id, [](Tween& tween, size_t) { tween.PlayForward(); });
}

// A tween that has not left its start has nothing to play back and ends up stopped.
void TweenAnimation::PlayBackwards(std::string_view id) {
    ForEach(id, [](Tween& tween, size_t) { tween.PlayBackwards(); });
}

void TweenAnimation::Pause(std::string_view id) {
    ForEach(id, [](Tween& tween, size_t) { tween.Pause(); });
}

void TweenAnimation::Rewind(std::string_view id, bool includeDelay) {
    ForEach(id, [includeDelay](Tween& tween, size_t) { tween.Rewind(includeDelay); });
}

void TweenAnimation::SmoothRewind(std::string_view id) {
    ForEach(id, [](Tween& tween, size_t) { tween.SmoothRewind(); });
}

// Endless tweens are passed over, as they have no end to jump to. The others stay available for
// replay, because Build turned auto-kill off.
void TweenAnimation::Complete(std::string_view id) {
    ForEach(id, [](Tween& tween, size_t) { tween.Complete(); });
}

bool TweenAnimation::IsPlaying(std::string_view id) const {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // Reads the handles without building anything, so before the start the answer is false. A
        // tween waiting out its delay counts as playing.
        if (Matches(m_entries[i], id) && m_tweens[i].IsPlaying()) {
            return true;
        }
    }
    return false;
}

float TweenAnimation::TotalDuration(std::string_view id) const {
    float longest = 0.0f;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const TweenAnimationEntry& entry = m_entries[i];
        if (!Matches(entry, id)) {
            continue;
        }
        // Counts 0 loops as 1, just as Tween::SetLoops does. An entry with delay 0.5, duration 1
        // and 3 loops lasts 3.5 and outweighs one with delay 2 and a single loop, which lasts 3.
        // With no match the result is 0.
        const float loops = entry.Loops < 0 ? Mathf::Infinity : static_cast<float>(std::max(1, entry.Loops));
        longest = std::max(longest, entry.Delay + entry.Duration * loops);
    }
    return longest;
}

void TweenAnimation::ChangeEndValue(std::string_view id, Vector4 endValue, bool snapStartValue) {
    ForEach(id, [&](Tween& tween, size_t index) {
        TweenAnimationEntry& entry = m_entries[index];
        entry.EndValue = endValue;
        // The new value is an absolute end, so a later rebuild must not read it as an offset or as
        // a starting point.
        entry.Relative = false;
        entry.From = false;
        // Each call acts only if the tween has that value type, so the entry's kind need not be
        // looked up. Single-number tweens such as fades take x.
        ChangeEnd(&tween, AsVector3(endValue), snapStartValue);
        ChangeEnd(&tween, AsVector2(endValue), snapStartValue);
        ChangeEnd(&tween, AsColor(endValue), snapStartValue);
        ChangeEnd(&tween, endValue.x, snapStartValue);
        // Jumps take their end through their own ChangeEndValue, which has no snap option.
        if (auto* jump = dynamic_cast<JumpTween*>(&tween)) {
            jump->ChangeEndValue(AsVector3(endValue));
        }
    });
}

void TweenAnimation::SetCurve(std::string_view id, AnimationCurve curve) {
    ForEach(id, [&](Tween& tween, size_t index) {
        m_entries[index].Curve = curve;
        tween.SetEase(curve);
    });
}

void TweenAnimation::SetEase(std::string_view id, Ease ease) {
    ForEach(id, [&](Tween& tween, size_t index) {
        // Build prefers a stored curve, so one left in the entry would bring the old motion back
        // after a rebuild.
        m_entries[index].Curve.reset();
        m_entries[index].EaseType = ease;
        tween.SetEase(ease);
    });
}

} // namespace platform
