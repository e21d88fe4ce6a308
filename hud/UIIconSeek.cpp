/*
 * Drives one HUD icon through a flight as a chain of coroutines. Setup stops any earlier flight
 * and stores the new target and callback, so it comes first; the chained setters then add options
 * and Deploy starts Fly. Fly awaits pop-up, hover, seek and shrink in that order, leaving out
 * those not asked for, and Finish reports back and deactivates the icon. Until Seek the icon is
 * pinned to a world point projected on the canvas. Update runs beside all this and only swaps
 * sprites.
 */
#include "hud/UIIconSeek.h"

#include "core/AudioManager.h"
#include "core/GameContext.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <utility>

namespace {

using platform::Vector3;

// The step of a lerp parameter over a phase of `duration` seconds; a phase without length ends at once.
float Advance(float t, float duration) {
    if (duration <= 0.0f) {
        return 1.0f;
    }
    // A 0.25 s phase with 0.05 s frames adds 0.2 a frame and takes about five; the clamp keeps a
    // long last step from carrying the lerps past their end.
    return platform::Mathf::Clamp01(t + platform::Time::DeltaTime() / duration);
}

float RandomIn(float min, float max) {
    return platform::Random::Range(min, max);
}

} // namespace

UIIconSeek& UIIconSeek::Setup(platform::SpritePtr sprite, platform::Transform* target, Vector3 startPos,
                              CompleteCallback onComplete) {
    m_audioOnFinish = AudioType::None;
    GetGameObject()->SetActive(true);
    if (platform::Image* icon = m_icon.Get()) {
        icon->SetSprite(std::move(sprite));
    }
    // A flight still running would otherwise report a landing for this new use.
    StopAllRoutines();
    m_flying = false;
    m_target = target;
    m_startPos = startPos;
    m_worldPos = startPos;
    m_onComplete = std::move(onComplete);
    m_animSpeed = 0.0f;
    m_animSprites.clear();
    m_scaleTarget = 1.0f;
    // Hover leaves the image wherever its last wobble ended, so a reused icon has to be centred
    // again.
    if (platform::Image* icon = m_icon.Get()) {
        icon->GetTransform()->SetLocalPosition(Vector3::Zero());
    }
    CacheRects();
    return *this;
}

void UIIconSeek::CacheRects() {
    if (!m_rectTransform) {
        m_rectTransform = GetGameObject()->GetComponent<platform::RectTransform>();
    }
    if (!m_canvasRect) {
        if (auto* canvas = GetComponentInParent<platform::Canvas>(true)) {
            m_canvasRect = &canvas->Rect();
        }
    }
}

// The values are path fractions per second, not distances: Seek takes 1 / rate seconds, so 2 to 4
// gives a flight of 0.5 to 0.25 s however far away the target is.
UIIconSeek& UIIconSeek::SetSpeed(float speedMin, float speedMax) {
    m_speedMin = speedMin;
    m_speedMax = speedMax;
    return *this;
}

// Unlike in SetSpeed, the two values bound a duration in seconds. The small scale is set at once
// because PopUp's loop runs only while the scale differs from its target.
UIIconSeek& UIIconSeek::ScaleUp(float speedMin, float speedMax) {
    m_scaleSpeedMin = speedMin;
    m_scaleSpeedMax = speedMax;
    GetTransform()->SetLocalScale(m_minScale);
    m_scaleUp = true;
    return *this;
}

// Writes the same two fields as ScaleUp, so the later call sets the range for both PopUp and
// Shrink.
UIIconSeek& UIIconSeek::ScaleDown(float speedMin, float speedMax) {
    m_scaleSpeedMin = speedMin;
    m_scaleSpeedMax = speedMax;
    m_scaleDown = true;
    return *this;
}

UIIconSeek& UIIconSeek::SetScaleTarget(float scale) {
    m_scaleTarget = scale;
    return *this;
}

UIIconSeek& UIIconSeek::Delay(float delay) {
    m_delay = delay;
    return *this;
}

UIIconSeek& UIIconSeek::SetAudioOnFinished(AudioType audioType) {
    m_audioOnFinish = audioType;
    return *this;
}

// `animSpeed` is the seconds each sprite stays, so a larger value is slower. An empty list changes
// nothing and keeps the sprite given to Setup.
UIIconSeek& UIIconSeek::SetAnim(const std::vector<platform::SpritePtr>& animSprites, float animSpeed) {
    if (animSprites.empty()) {
        return *this;
    }
    m_animSprites = animSprites;
    m_animSpeed = animSpeed;
    m_animIndex = platform::Random::Range(0, static_cast<int>(m_animSprites.size()));
    return *this;
}

UIIconSeek& UIIconSeek::SetBorderColor(platform::Color color) {
    if (platform::Image* border = m_border.Get()) {
        border->SetColor(color);
    }
    return *this;
}

void UIIconSeek::Deploy() {
    m_flying = true;
    StartRoutine(Fly());
}

void UIIconSeek::Abort() {
    StopAllRoutines();
    m_flying = false;
    m_onComplete = nullptr;
    GetGameObject()->SetActive(false);
}

platform::Transform* UIIconSeek::Target() const {
    return m_target.Get();
}

// The picture sits on a child so that Hover can shift it while Place moves the root; on one object
// the two would overwrite each other. No border is set, so SetBorderColor has no effect here.
UIIconSeek* UIIconSeek::CreatePlain(platform::Transform* parent) {
    constexpr float kSize = 48.0f;
    platform::GameObject* object = platform::GameObject::Create("UIIconSeek", parent);
    object->AddComponent<platform::RectTransform>()->SetSizeDelta(platform::Vector2(kSize, kSize));
    platform::GameObject* image = platform::GameObject::Create("Icon", object->GetTransform());
    image->AddComponent<platform::RectTransform>()->SetSizeDelta(platform::Vector2(kSize, kSize));
    auto* icon = image->AddComponent<platform::Image>();
    icon->SetRaycastTarget(false);
    icon->SetPreserveAspect(true);
    auto* seek = object->AddComponent<UIIconSeek>();
    seek->m_icon = icon;
    return seek;
}

Vector3 UIIconSeek::CanvasPoint(Vector3 worldPos, const platform::RectTransform* canvas) {
    const platform::Camera* camera = GameContext::MainCamera();
    if (camera == nullptr || canvas == nullptr) {
        return Vector3::Zero();
    }
    const Vector3 v = camera->WorldToViewportPoint(worldPos);
    const float w = canvas->Width();
    const float h = canvas->Height();
    // On an 800 x 600 canvas, viewport point (0.75, 0.5) gives (600 - 400, 300 - 300) = (200, 0).
    return Vector3(v.x * w - w / 2.0f, v.y * h - h / 2.0f, 0.0f);
}

// Sets a local position, so the result is right only under a parent whose origin is the canvas
// centre.
void UIIconSeek::Place(Vector3 worldPos) {
    GetTransform()->SetLocalPosition(CanvasPoint(worldPos, m_canvasRect.Get()));
}

// A target that no longer exists counts as reached: the flight then ends early but still goes
// through Finish, so the callback is not lost.
bool UIIconSeek::AtTarget() const {
    const platform::Transform* target = m_target.Get();
    return target == nullptr || GetTransform()->Position() == target->Position();
}

platform::Routine UIIconSeek::Fly() {
    Place(m_startPos);
    if (m_scaleUp) {
        co_await PopUp();
    }
    m_startPos = GetTransform()->Position();
    if (m_delay != 0.0f) {
        co_await Hover();
    }
    co_await Seek();
    if (m_scaleDown) {
        co_await Shrink();
    }
    Finish();
}

platform::Routine UIIconSeek::PopUp() {
    const float duration = RandomIn(m_scaleSpeedMin, m_scaleSpeedMax);
    const Vector3 target(m_scaleTarget, m_scaleTarget, m_scaleTarget);
    float t = 0.0f;
    while (GetTransform()->LocalScale() != target && t < 1.0f) {
        t = Advance(t, duration);
        GetTransform()->SetLocalScale(Vector3::Lerp(m_minScale, target, t));
        Place(m_worldPos);
        if (t < 1.0f) {
            co_await platform::NextFrame{};
        }
    }
}

// Each wobble step starts where the last one ended, so the image wanders rather than shakes about a centre.
platform::Routine UIIconSeek::Hover() {
    float timer = 0.0f;
    while (timer < m_delay) {
        float t = 0.0f;
        platform::Transform* icon = m_icon ? m_icon->GetTransform() : nullptr;
        const Vector3 start = icon != nullptr ? icon->LocalPosition() : Vector3::Zero();
        const Vector3 end = start + Vector3(RandomIn(-m_wobbleAmount, m_wobbleAmount),
                                            RandomIn(-m_wobbleAmount, m_wobbleAmount), 0.0f);
        while (!AtTarget() && t < 1.0f && timer < m_delay) {
            t = Advance(t, m_wobbleTime);
            Place(m_worldPos);
            if (icon != nullptr) {
                icon->SetLocalPosition(Vector3::Lerp(start, end, t));
            }
            timer += platform::Time::DeltaTime();
            co_await platform::NextFrame{};
        }
        // Needed even when the inner loop is skipped, as with a target that is gone: without this
        // count and wait the outer loop would never end.
        timer += platform::Time::DeltaTime();
        co_await platform::NextFrame{};
    }
}

// Straight and at constant speed towards where the target stands now.
platform::Routine UIIconSeek::Seek() {
    const float rate = RandomIn(m_speedMin, m_speedMax);
    const float duration = rate > 0.0f ? 1.0f / rate : 0.0f;
    float t = 0.0f;
    m_startPos = GetTransform()->Position();
    while (!AtTarget() && t < 1.0f) {
        t = Advance(t, duration);
        // AtTarget has just found the target present and nothing suspends in between, so m_target
        // can be dereferenced. Any new co_await belongs after this line.
        GetTransform()->SetPosition(Vector3::Lerp(m_startPos, m_target->Position(), t));
        if (t < 1.0f) {
            co_await platform::NextFrame{};
        }
    }
}

platform::Routine UIIconSeek::Shrink() {
    const float duration = RandomIn(m_scaleSpeedMin, m_scaleSpeedMax);
    float t = 0.0f;
    while (GetTransform()->LocalScale() != m_minScale && t < 1.0f) {
        t = Advance(t, duration);
        GetTransform()->SetLocalScale(Vector3::Lerp(Vector3::One(), m_minScale, t));
        if (t < 1.0f) {
            co_await platform::NextFrame{};
        }
    }
}

void UIIconSeek::Finish() {
    m_flying = false;
    if (m_onComplete) {
        // Emptied before the call, so the callback can store a new one through Setup without
        // replacing the function that is running. The icon is deactivated after it returns, so a
        // new flight must not be deployed on this icon from inside.
        CompleteCallback callback = std::exchange(m_onComplete, nullptr);
        callback(*this);
    }
    if (m_audioOnFinish != AudioType::None) {
        AudioManager::SoundPlay(m_audioOnFinish);
    }
    GetGameObject()->SetActive(false);
}

void UIIconSeek::Update() {
    if (m_animSpeed <= 0.0f || m_animSprites.empty()) {
        return;
    }
    m_animTimer -= platform::Time::DeltaTime();
    if (m_animTimer >= 0.0f) {
        return;
    }
    // The overshoot is dropped, so the sprite changes at most once a frame, however long the frame
    // was.
    m_animTimer = m_animSpeed;
    m_animIndex = (m_animIndex + 1) % static_cast<int>(m_animSprites.size());
    if (platform::Image* icon = m_icon.Get()) {
        icon->SetSprite(m_animSprites[static_cast<size_t>(m_animIndex)]);
    }
}
