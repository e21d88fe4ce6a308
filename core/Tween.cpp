/*
 * Animates one property of an object from a start to an end value over time. The factory methods
 * pack their values into Vector3 and go through From and Add, which attach a Tween to a shared
 * host object and look up the component to drive. Each frame Update steps the delay, then the loop
 * position, reports it, eases it, blends the two ends and passes the result to Apply. EndLoop
 * counts the loops down and destroys the tween after the last. Callbacks may destroy the tween or
 * its target, so Update checks again after running them.
 */
#include "core/Tween.h"

#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/PropertyId.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <optional>

using platform::Color;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

namespace {

// The materials' tint colour. Names are interned, so this is the id the render layer's materials use; read
// on first use, after every static id exists, so no id is handed out in another order.
const platform::PropertyId& TintColorProperty() {
    static const platform::PropertyId id{"_TintColor"};
    return id;
}

constexpr float kBackOvershoot = 1.70158f;

Vector3 Rgb(Color color) {
    return Vector3(color.r, color.g, color.b);
}

// Alphas and active states travel in x alone, so all tween types can share one From, one blend and
// one pair of end values. Apply reads them back from x.
Vector3 Scalar(float value) {
    return Vector3(value, 0.0f, 0.0f);
}

Vector3 Flat(Vector2 value) {
    return Vector3(value.x, value.y, 0.0f);
}

float EaseIn(float t) {
    return t * t * t;
}

// With u running from -1 to 0, the cube rises from -1 to 0 and the result from 0 to 1. Half way it
// is already at 0.875.
float EaseOut(float t) {
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}

// The tint in effect: the renderer's block when it sets one, else its first material's.
Color TintOf(const platform::Renderer& renderer) {
    if (const platform::PropertySheet* block = renderer.ActiveProperties();
        block != nullptr && block->Has(TintColorProperty())) {
        return block->GetColor(TintColorProperty());
    }
    const std::shared_ptr<platform::Material> material = renderer.SharedMaterial();
    return material != nullptr ? material->GetColor(TintColorProperty()) : Color::Clear();
}

} // namespace

float Tween::Ease(TweenMethod method, float t) {
    switch (method) {
    case TweenMethod::Linear:
        return t;
    case TweenMethod::EaseIn:
        return EaseIn(t);
    case TweenMethod::EaseOut:
        return EaseOut(t);
    case TweenMethod::EaseInOut:
        // Each half runs its own cubic at double speed and half height, meeting at 0.5. For
        // example, t = 0.25 gives 0.125 * 0.5 = 0.0625, and t = 0.75 gives 0.875 * 0.5 + 0.5 =
        // 0.9375.
        return t < 0.5f ? EaseIn(2.0f * t) * 0.5f : EaseOut(2.0f * (t - 0.5f)) * 0.5f + 0.5f;
    case TweenMethod::EaseOutIn:
        // The halves are swapped, so the motion slows towards the middle: t = 0.25 already gives
        // 0.4375.
        return t < 0.5f ? EaseOut(2.0f * t) * 0.5f : EaseIn(2.0f * (t - 0.5f)) * 0.5f + 0.5f;
    case TweenMethod::EaseInBack:
        // Dips below 0 before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
        return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
    case TweenMethod::EaseOutBack: {
        const float u = t - 1.0f;
        // The same curve turned round, so it rises above 1 before settling: t = 0.5 gives about
        // 1.088.
        return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
    }
    }
    // Reached only by a value outside the enum, which holds the tween at its start.
    return 0.0f;
}

Tween* Tween::Add(GameObject* go, float duration, TweenType type) {
    if (go == nullptr) {
        platform::Log::Error(
            platform::Format("tween {0} has no object to animate", platform::EnumToString(type)));
        return nullptr;
    }
    // The component sits on a host found by name and made on first need, not on the target. It
    // therefore does not go away with the target, and Update has to check for that itself.
    GameObject* host = GameObject::Find(kSharedObjectName);
    if (host == nullptr) {
        host = GameObject::Create(kSharedObjectName);
    }
    auto* tween = host->AddComponent<Tween>();
    tween->m_goTarget = go;
    tween->m_duration = duration;
    tween->m_type = type;
    // Must follow the assignments above, since the lookup reads both the target and the type.
    tween->LookUpComponents();
    return tween;
}

void Tween::LookUpComponents() {
    GameObject* go = m_goTarget.Get();
    switch (m_type) {
    case TweenType::TransformLocalPosition:
    case TweenType::TransformLocalRotation:
    case TweenType::TransformLocalScale:
        // These types return early because they use the object's transform, not a component that
        // may be absent, so the check below does not concern them.
        m_transform = go->GetTransform();
        return;
    case TweenType::CanvasGroupAlpha:
        m_canvasGroup = go->GetComponent<platform::CanvasGroup>();
        break;
    case TweenType::ImageAlpha:
    case TweenType::ImageColor:
        m_image = go->GetComponent<platform::Image>();
        break;
    case TweenType::MaterialAlpha:
    case TweenType::MaterialColor:
        m_renderer = go->GetComponent<platform::Renderer>();
        break;
    case TweenType::ObjectActiveState:
        return;
    case TweenType::UIAnchoredPosition3D:
    case TweenType::UIAnchoredPosition:
    case TweenType::UISizeDelta:
        m_rectTransform = go->GetComponent<platform::RectTransform>();
        break;
    }
    // This only warns. The tween still runs its full time and calls its callbacks, while Apply
    // skips the absent component.
    if (!m_canvasGroup && !m_image && !m_renderer && !m_rectTransform) {
        platform::Log::Warning(platform::Format("tween {0} on {1}: the object has no component to animate",
                                                platform::EnumToString(m_type), go->GetName()));
    }
}

Tween* Tween::From(GameObject* go, float duration, TweenType type, Vector3 from, Vector3 to, bool applyFrom) {
    Tween* tween = Add(go, duration, type);
    if (tween == nullptr) {
        return nullptr;
    }
    // A start that is not given is read now, when the tween is created, not when its delay ends.
    // Add has already looked up the component that ReadCurrent needs.
    tween->m_from = applyFrom ? from : tween->ReadCurrent();
    tween->m_to = to;
    tween->m_current = tween->m_from;
    tween->m_applyFrom = applyFrom;
    return tween;
}

// Packs the present value the way Apply unpacks it, so the two switches must change together. An
// absent component yields a fixed fallback instead of a failure.
Vector3 Tween::ReadCurrent() const {
    switch (m_type) {
    case TweenType::TransformLocalPosition:
        return m_transform ? m_transform->LocalPosition() : Vector3();
    case TweenType::TransformLocalRotation:
        return m_transform ? m_transform->LocalEulerAngles() : Vector3();
    case TweenType::TransformLocalScale:
        return m_transform ? m_transform->LocalScale() : Vector3::One();
    case TweenType::CanvasGroupAlpha:
        return Scalar(m_canvasGroup ? m_canvasGroup->Alpha() : 1.0f);
    case TweenType::ImageAlpha:
        return Scalar(m_image ? m_image->Alpha() : 1.0f);
    case TweenType::ImageColor:
        return m_image ? Rgb(m_image->GetColor()) : Vector3::One();
    case TweenType::MaterialAlpha:
        return Scalar(m_renderer ? TintOf(*m_renderer).a : 0.0f);
    case TweenType::MaterialColor:
        return m_renderer ? Rgb(TintOf(*m_renderer)) : Vector3();
    case TweenType::ObjectActiveState:
        return Scalar(m_goTarget && m_goTarget->ActiveSelf() ? 1.0f : 0.0f);
    case TweenType::UIAnchoredPosition3D:
        return m_rectTransform ? m_rectTransform->AnchoredPosition3D() : Vector3();
    case TweenType::UIAnchoredPosition:
        return m_rectTransform ? Flat(m_rectTransform->AnchoredPosition()) : Vector3();
    case TweenType::UISizeDelta:
        return m_rectTransform ? Flat(m_rectTransform->SizeDelta()) : Vector3();
    }
    return Vector3();
}

// The overloads without a source value pass a dummy start and false, which makes From read the
// start from the object. Those with one pass true, and Begin then writes it to the object.
Tween* Tween::TransformLocalPosition(GameObject* go, float duration, Vector3 targPos) {
    return From(go, duration, TweenType::TransformLocalPosition, Vector3(), targPos, false);
}

Tween* Tween::TransformLocalPosition(GameObject* go, float duration, Vector3 srcPos, Vector3 targPos) {
    return From(go, duration, TweenType::TransformLocalPosition, srcPos, targPos, true);
}

// The angles are blended number by number, not along the shortest turn: going from 350 to 10
// passes through 180 half way. Give 370 as the target to turn 20 degrees forward.
Tween* Tween::TransformLocalRotation(GameObject* go, float duration, Vector3 targEuler) {
    return From(go, duration, TweenType::TransformLocalRotation, Vector3(), targEuler, false);
}

Tween* Tween::TransformLocalRotation(GameObject* go, float duration, Vector3 srcEuler, Vector3 targEuler) {
    return From(go, duration, TweenType::TransformLocalRotation, srcEuler, targEuler, true);
}

Tween* Tween::TransformLocalScale(GameObject* go, float duration, Vector3 targScale) {
    return From(go, duration, TweenType::TransformLocalScale, Vector3(), targScale, false);
}

Tween* Tween::TransformLocalScale(GameObject* go, float duration, Vector3 srcScale, Vector3 targScale) {
    return From(go, duration, TweenType::TransformLocalScale, srcScale, targScale, true);
}

Tween* Tween::CanvasGroupAlpha(GameObject* go, float duration, float targAlpha) {
    return From(go, duration, TweenType::CanvasGroupAlpha, Vector3(), Scalar(targAlpha), false);
}

Tween* Tween::CanvasGroupAlpha(GameObject* go, float duration, float srcAlpha, float targAlpha) {
    return From(go, duration, TweenType::CanvasGroupAlpha, Scalar(srcAlpha), Scalar(targAlpha), true);
}

Tween* Tween::ImageAlpha(GameObject* go, float duration, float targAlpha) {
    return From(go, duration, TweenType::ImageAlpha, Vector3(), Scalar(targAlpha), false);
}

Tween* Tween::ImageAlpha(GameObject* go, float duration, float srcAlpha, float targAlpha) {
    return From(go, duration, TweenType::ImageAlpha, Scalar(srcAlpha), Scalar(targAlpha), true);
}

Tween* Tween::MaterialAlpha(GameObject* go, float duration, float targAlpha) {
    return From(go, duration, TweenType::MaterialAlpha, Vector3(), Scalar(targAlpha), false);
}

Tween* Tween::MaterialAlpha(GameObject* go, float duration, float srcAlpha, float targAlpha) {
    return From(go, duration, TweenType::MaterialAlpha, Scalar(srcAlpha), Scalar(targAlpha), true);
}

namespace {

// The alpha tween the object supports, in order of preference.
std::optional<TweenType> AlphaTypeFor(GameObject* go) {
    // A null object ends here, so Alpha returns null for it without the error that Add would log.
    if (go == nullptr) {
        return std::nullopt;
    }
    if (go->GetComponent<platform::CanvasGroup>() != nullptr) {
        return TweenType::CanvasGroupAlpha;
    }
    if (go->GetComponent<platform::Image>() != nullptr) {
        return TweenType::ImageAlpha;
    }
    if (go->GetComponent<platform::Renderer>() != nullptr) {
        return TweenType::MaterialAlpha;
    }
    return std::nullopt;
}

} // namespace

// Returns null when the object has no component with an alpha, so callers must check before using
// the result. CanvasGroupAlpha and its kind instead return a tween that changes nothing.
Tween* Tween::Alpha(GameObject* go, float duration, float targAlpha) {
    const std::optional<TweenType> type = AlphaTypeFor(go);
    return type ? From(go, duration, *type, Vector3(), Scalar(targAlpha), false) : nullptr;
}

Tween* Tween::Alpha(GameObject* go, float duration, float srcAlpha, float targAlpha) {
    const std::optional<TweenType> type = AlphaTypeFor(go);
    return type ? From(go, duration, *type, Scalar(srcAlpha), Scalar(targAlpha), true) : nullptr;
}

// The alpha of the given colour is dropped. Apply keeps the alpha the image has at that moment, so
// a colour tween and an alpha tween can run on one image together.
Tween* Tween::ImageColor(GameObject* go, float duration, Color targColor) {
    return From(go, duration, TweenType::ImageColor, Vector3(), Rgb(targColor), false);
}

Tween* Tween::ImageColor(GameObject* go, float duration, Color srcColor, Color targColor) {
    return From(go, duration, TweenType::ImageColor, Rgb(srcColor), Rgb(targColor), true);
}

// As with images, the given alpha is ignored; ApplyTint keeps the one in effect.
Tween* Tween::MaterialColor(GameObject* go, float duration, Color targColor) {
    return From(go, duration, TweenType::MaterialColor, Vector3(), Rgb(targColor), false);
}

Tween* Tween::MaterialColor(GameObject* go, float duration, Color srcColor, Color targColor) {
    return From(go, duration, TweenType::MaterialColor, Rgb(srcColor), Rgb(targColor), true);
}

// The state is held as 1 or 0 and is not blended: the object switches when a loop ends, which
// makes the duration a wait.
Tween* Tween::ObjectActiveState(GameObject* go, float duration, bool targState) {
    return From(go, duration, TweenType::ObjectActiveState, Vector3(), Scalar(targState ? 1.0f : 0.0f),
                false);
}

Tween* Tween::ObjectActiveState(GameObject* go, float duration, bool srcState, bool targState) {
    Tween* tween = From(go, duration, TweenType::ObjectActiveState, Scalar(srcState ? 1.0f : 0.0f),
                        Scalar(targState ? 1.0f : 0.0f), true);
    if (tween != nullptr) {
        // Set at once, even when a delay follows, because Apply does nothing for this type and
        // Begin would not set it.
        go->SetActive(srcState);
    }
    return tween;
}

Tween* Tween::UIAnchoredPosition3D(GameObject* go, float duration, Vector3 targPos) {
    return From(go, duration, TweenType::UIAnchoredPosition3D, Vector3(), targPos, false);
}

Tween* Tween::UIAnchoredPosition3D(GameObject* go, float duration, Vector3 srcPos, Vector3 targPos) {
    return From(go, duration, TweenType::UIAnchoredPosition3D, srcPos, targPos, true);
}

// Flat fills z with 0, and Apply writes back only x and y, so the object's own z is not part of
// this tween.
Tween* Tween::UIAnchoredPosition(GameObject* go, float duration, Vector2 targPos) {
    return From(go, duration, TweenType::UIAnchoredPosition, Vector3(), Flat(targPos), false);
}

Tween* Tween::UIAnchoredPosition(GameObject* go, float duration, Vector2 srcPos, Vector2 targPos) {
    return From(go, duration, TweenType::UIAnchoredPosition, Flat(srcPos), Flat(targPos), true);
}

Tween* Tween::UISize(GameObject* go, float duration, Vector2 targSize) {
    return From(go, duration, TweenType::UISizeDelta, Vector3(), Flat(targSize), false);
}

Tween* Tween::UISize(GameObject* go, float duration, Vector2 srcSize, Vector2 targSize) {
    return From(go, duration, TweenType::UISizeDelta, Flat(srcSize), Flat(targSize), true);
}

void Tween::Start() {
    if (m_ignoreTimeScale) {
        m_timeDelta = 0.0f;
        // The first RealTimeStep measures from this reading, so time spent between creation and
        // Start is not counted.
        m_timeStart = platform::Time::RealtimeSinceStartupAsDouble();
    }
}

void Tween::Update() {
    // A target that has been destroyed ends the tween without calling m_onFinish.
    if (!m_goTarget) {
        platform::Destroy(this);
        return;
    }
    const float dt = m_ignoreTimeScale ? RealTimeStep() : platform::Time::DeltaTime();
    // The second test is for m_onStart, which runs inside StepDelay and may destroy this tween.
    if (!StepDelay(dt) || IsDestroying()) {
        return;
    }
    const float ratio = StepLoop();
    if (m_onUpdate) {
        // The callback gets the loop position before easing, and before this frame's value reaches
        // the object.
        m_onUpdate(ratio);
        if (IsDestroying() || !m_goTarget) {
            return;
        }
    }
    // Clamped, so the back eases do not carry the value past either end.
    m_current = Vector3::Lerp(m_from, m_to, Ease(m_method, ratio));
    Apply(m_current);
    // Comes after Apply, so the object already has its last value when m_onFinish runs.
    if (m_end) {
        EndLoop();
    }
}

// Whole milliseconds, the remainder carried to the next frame; a step above the cap is cut and the time
// beyond it dropped, so a pause does not fling the tween to its end.
float Tween::RealTimeStep() {
    m_timeCurrent = platform::Time::RealtimeSinceStartupAsDouble();
    // The difference is taken in double and only then narrowed, which keeps short steps exact
    // after a long run. A clock that steps back counts as no time.
    m_timeActual += static_cast<float>(std::max(0.0, m_timeCurrent - m_timeStart));
    // Rounds to the nearest millisecond, so the remainder can be negative: 16.6 ms gives a step of
    // 17 and carries -0.4.
    const float step = std::nearbyint(m_timeActual * 1000.0f) * 0.001f;
    m_timeActual -= step;
    m_timeStart = m_timeCurrent;
    m_timeDelta = std::min(step, kMaxRealStep);
    return m_timeDelta;
}

bool Tween::StepDelay(float dt) {
    if (m_delay > 0.0f) {
        m_delay -= dt;
        if (m_delay >= 0.0f) {
            return false;
        }
        // The part of the frame beyond the delay counts as age: with 0.010 left and a step of
        // 0.016, the tween starts 0.006 in. From then on m_delay is negative and the other branch
        // runs.
        m_timeAge = -m_delay;
    } else {
        m_timeAge += dt;
    }
    if (!m_started) {
        Begin();
    }
    return true;
}

void Tween::Begin() {
    m_started = true;
    // Only a start given by the caller needs writing; one that was read came from the object
    // itself. It is written before m_onStart, so that callback sees the object at its start value.
    if (m_applyFrom) {
        Apply(m_from);
    }
    if (m_onStart) {
        m_onStart();
    }
}

// Moves the loop state on and returns the position before easing, counted down from 1 on a falling
// pass. It sets m_end when a loop is complete, which Update passes on to EndLoop.
float Tween::StepLoop() {
    m_end = false;
    const bool instant = m_duration <= 0.0f;
    float a = instant ? 1.0f : m_timeAge / m_duration;
    // A position of exactly 1 still belongs to the running loop; the loop ends on the first step
    // past its duration. A zero duration skips this and completes at once, which also avoids the
    // division above.
    if (!instant && a <= 1.0f) {
        return m_increase ? a : 1.0f - a;
    }
    // The overshoot carries into the next loop (or half); a zero-length loop stays at its end.
    const auto carryOver = [&] {
        if (!instant) {
            m_timeAge -= m_duration;
            a -= 1.0f;
        }
    };
    const bool lastLoop = m_loopCount == 1;
    // The turn at the top is not the end of a loop: one ping-pong loop goes up and back and lasts
    // two durations. With a duration of 1 and an age of 1.25, the age becomes 0.25 and the result
    // 0.75.
    if (m_loopStyle == TweenLoop::PingPong && m_increase) {
        carryOver();
        m_increase = false;
    } else if (m_loopStyle == TweenLoop::PingPong) {
        m_end = true;
        // The last way back is pinned to 1, which the return line turns into 0, so a ping-pong
        // tween finishes exactly at its start value.
        if (lastLoop) {
            a = 1.0f;
        } else {
            carryOver();
            m_increase = true;
        }
    } else {
        m_end = true;
        // Pinning drops the overshoot, so the last loop lands exactly on an end of the range
        // instead of wrapping to a new start.
        if (lastLoop) {
            a = 1.0f;
        } else {
            carryOver();
            // Mirror reverses direction after each loop, and each pass counts as a loop of its
            // own, unlike ping-pong. Other styles start again from the same end.
            if (m_loopStyle == TweenLoop::Mirror) {
                m_increase = !m_increase;
            }
        }
    }
    return m_increase ? a : 1.0f - a;
}

void Tween::EndLoop() {
    // Only reaching 0 finishes the tween. A count that starts at 0 or below moves away from it, so
    // such a tween repeats until it or its target is destroyed.
    --m_loopCount;
    if (m_type == TweenType::ObjectActiveState) {
        // Runs at the end of each loop, not just the last. The target is 1 or 0, so 0.5 tells them
        // apart.
        m_goTarget->SetActive(m_to.x > 0.5f);
    }
    if (m_loopCount != 0) {
        return;
    }
    if (m_onFinish) {
        m_onFinish();
    }
    platform::Destroy(this);
}

void Tween::Apply(Vector3 value) {
    switch (m_type) {
    case TweenType::TransformLocalPosition:
        if (m_transform) {
            m_transform->SetLocalPosition(value);
        }
        return;
    case TweenType::TransformLocalRotation:
        if (m_transform) {
            m_transform->SetLocalEulerAngles(value);
        }
        return;
    case TweenType::TransformLocalScale:
        if (m_transform) {
            m_transform->SetLocalScale(value);
        }
        return;
    case TweenType::CanvasGroupAlpha:
        if (m_canvasGroup) {
            m_canvasGroup->SetAlpha(value.x);
        }
        return;
    case TweenType::ImageAlpha:
        if (m_image) {
            m_image->SetAlpha(value.x);
        }
        return;
    case TweenType::ImageColor:
        if (m_image) {
            // Read afresh on each call, so alpha changes made elsewhere during the tween are kept.
            const float alpha = m_image->Alpha();
            m_image->SetColor(Color(value.x, value.y, value.z, alpha));
        }
        return;
    case TweenType::MaterialAlpha:
        ApplyTint(value, true);
        return;
    case TweenType::MaterialColor:
        ApplyTint(value, false);
        return;
    case TweenType::ObjectActiveState:
        // There is no state between on and off; EndLoop makes the switch.
        return;
    case TweenType::UIAnchoredPosition3D:
        if (m_rectTransform) {
            m_rectTransform->SetAnchoredPosition3D(value);
        }
        return;
    case TweenType::UIAnchoredPosition:
        if (m_rectTransform) {
            m_rectTransform->SetAnchoredPosition(Vector2(value.x, value.y));
        }
        return;
    case TweenType::UISizeDelta:
        if (m_rectTransform) {
            m_rectTransform->SetSizeDelta(Vector2(value.x, value.y));
        }
        return;
    }
}

// The renderer gets its own block, a copy of the one in effect: its materials are shared with other
// renderers, and so may its block be, and the tint must reach this object only.
void Tween::ApplyTint(Vector3 value, bool alphaOnly) {
    platform::Renderer* renderer = m_renderer.Get();
    if (renderer == nullptr) {
        return;
    }
    // Starts from the tint in effect and replaces only the part this tween drives, so the other
    // part keeps its present value.
    Color tint = TintOf(*renderer);
    if (alphaOnly) {
        tint.a = value.x;
    } else {
        tint = Color(value.x, value.y, value.z, tint.a);
    }
    platform::MaterialPropertyBlock block;
    // Filling the block first keeps the properties it already holds. Setting a block with the tint
    // alone would discard them.
    renderer->GetPropertyBlock(block);
    block.SetColor(TintColorProperty(), tint);
    renderer->SetPropertyBlock(block);
}
