#include "render/CameraController.h"

#include "core/Game.h"
#include "map/Map.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

#include <cmath>

namespace {

constexpr float kIntroDistance = 135.0f;
constexpr float kStraightDownPitch = 90.0f;
const platform::Vector3 kIntroLookPos{0.0f, 0.0f, 1.5f};

platform::Vector3 PlayGridCentre() {
    return Map::Instance != nullptr ? Map::Instance->PlayGridCentrePos() : platform::Vector3::Zero();
}

} // namespace

void CameraController::Awake() {
    platform::SingletonGuard::Claim(Instance, this, "CameraController");
}

void CameraController::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

float CameraController::GetIdealLookDistance(int numTiles) {
    return std::pow(static_cast<float>(numTiles), 0.3f) * 10.5f;
}

void CameraController::Init(bool resetGame) {
    m_glide.Active = false;
    m_trackingTarget = nullptr;
    m_pitch = m_defaultPitch;
    m_yaw = Angle(0.0f);
    if (Game::State.IsGameIntro()) {
        m_mode = Mode::Intro;
        SetIntroState(-1);
        m_fade = 1.0f;
        m_fadeState.Active = false;
    } else if (Game::State.IsTitleScreen()) {
        m_mode = Mode::TitleScreen;
        m_groundLookPos = PlayGridCentre();
        m_lookDist = m_lookDistanceMax;
    } else {
        m_mode = resetGame ? Mode::Tutorial : Mode::Default;
        m_groundLookPos = PlayGridCentre();
        m_groundLookPos.y = 0.0f;
        m_lookDist = platform::Mathf::Clamp(m_defaultLookDistance, m_lookDistanceMin, m_lookDistanceMax);
    }
    ApplyToTransform();
}

void CameraController::SetIntroState(int state) {
    if (state >= 0 && state <= 2) {
        m_pitch = m_defaultPitch;
        return;
    }
    m_pitch = kStraightDownPitch;
    m_groundLookPos = kIntroLookPos;
    m_lookDist = kIntroDistance;
    ApplyToTransform();
}

void CameraController::LookAt(platform::Vector3 targetPos, bool forced, float targetLookDistFromGround,
                              float duration) {
    (void)forced;
    if (IsLocked()) {
        return;
    }
    platform::Vector3 ground = targetPos;
    ground.y = 0.0f;
    m_glide.From = m_groundLookPos;
    m_glide.To = ground;
    m_glide.FromDist = m_lookDist;
    m_glide.ToDist =
        targetLookDistFromGround < 0.0f
            ? m_lookDist
            : platform::Mathf::Clamp(targetLookDistFromGround, m_lookDistanceMin, m_lookDistanceMax);
    m_glide.Duration = duration;
    m_glide.Elapsed = 0.0f;
    m_glide.Active = true;
    if (duration <= 0.0f) {
        StepGlide(0.0f);
    }
}

void CameraController::StartFadeIn(float startDelay, float duration) {
    StartFade(1.0f, 0.0f, startDelay, duration);
}

void CameraController::StartFadeOut(float startDelay, float duration) {
    StartFade(m_fade, 1.0f, startDelay, duration);
}

void CameraController::StartFade(float from, float to, float startDelay, float duration) {
    m_fadeState = Fade{from, to, startDelay, duration, 0.0f, true};
    m_fade = from;
}

void CameraController::SetTrackingTarget(platform::Transform* target, bool zoom) {
    m_trackingTarget = target;
    m_trackingZoom = zoom;
}

void CameraController::ClearTrackingTarget() {
    m_trackingTarget = nullptr;
}

void CameraController::SetLookDist(float value) {
    if (m_mode == Mode::Intro || IsLocked()) {
        return;
    }
    m_lookDist = platform::Mathf::Clamp(value, m_lookDistanceMin, m_lookDistanceMax);
}

void CameraController::SetYaw(Angle value) {
    if (IsLocked()) {
        return;
    }
    m_yaw = value;
}

void CameraController::SetGroundLookPos(platform::Vector3 value) {
    if (value.y != 0.0f) {
        platform::Log::Warning("attempted to set GroundLookPos at non-zero height " +
                               std::to_string(value.y));
        value.y = 0.0f;
    }
    m_groundLookPos = value;
}

void CameraController::LateUpdate() {
    const float deltaTime = platform::Time::UnscaledDeltaTime();
    StepGlide(deltaTime);
    StepFade(deltaTime);
    if (platform::Transform* target = m_trackingTarget.Get()) {
        platform::Vector3 ground = target->Position();
        ground.y = 0.0f;
        m_groundLookPos = ground;
    }
    ApplyToTransform();
}

void CameraController::StepGlide(float deltaTime) {
    if (!m_glide.Active) {
        return;
    }
    m_glide.Elapsed += deltaTime;
    const float t =
        m_glide.Duration > 0.0f ? platform::Mathf::Clamp01(m_glide.Elapsed / m_glide.Duration) : 1.0f;
    const float eased = platform::Mathf::SmoothStep(0.0f, 1.0f, t);
    m_groundLookPos = platform::Vector3::Lerp(m_glide.From, m_glide.To, eased);
    m_lookDist = platform::Mathf::Lerp(m_glide.FromDist, m_glide.ToDist, eased);
    m_glide.Active = t < 1.0f;
}

void CameraController::StepFade(float deltaTime) {
    if (!m_fadeState.Active) {
        return;
    }
    m_fadeState.Elapsed += deltaTime;
    const float running = m_fadeState.Elapsed - m_fadeState.Delay;
    if (running < 0.0f) {
        return;
    }
    const float t =
        m_fadeState.Duration > 0.0f ? platform::Mathf::Clamp01(running / m_fadeState.Duration) : 1.0f;
    m_fade = platform::Mathf::Lerp(m_fadeState.From, m_fadeState.To, t);
    m_fadeState.Active = t < 1.0f;
}

void CameraController::ApplyToTransform() {
    const platform::Quaternion rotation = platform::Quaternion::Euler(m_pitch, m_yaw.Degrees(), 0.0f);
    const platform::Vector3 position = m_groundLookPos - rotation * platform::Vector3::Forward() * m_lookDist;
    GetTransform()->SetPositionAndRotation(position, rotation);
}
