#pragma once

#include "core/Angle.h"
#include "core/Vector2i.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/text/EnumNames.h"

#include <cstdint>

namespace platform {
class Transform;
}

// The camera rig: a look position on the ground, a look distance, a yaw and a mode; glides, tracking,
// screen fades. A scene singleton.
class CameraController : public platform::Component {
public:
    enum class Mode : int32_t {
        Locked = 0,
        Intro = 1,
        TitleScreen = 2,
        Tutorial = 3,
        Default = 4,
    };

    static inline CameraController* Instance = nullptr;

    float m_lookDistanceMin = 9.0f;
    float m_lookDistanceMax = 32.0f;
    float m_defaultLookDistance = 20.0f;
    float m_defaultPitch = 50.0f;

    // numTiles^0.3 * 10.5.
    static float GetIdealLookDistance(int numTiles);
    static float GetIdealLookDistance(Vector2i tileSize) {
        return GetIdealLookDistance(tileSize.x * tileSize.y);
    }

    // The view for the session: intro, title screen, the tutorial's start for a new city, else the default.
    void Init(bool resetGame);
    void SetIntroState(int state);
    // Glides the look position to the ground point seen through targetPos; a negative distance keeps the
    // current one. Ignored while locked.
    void LookAt(platform::Vector3 targetPos, bool forced, float targetLookDistFromGround, float duration);
    void StartFadeIn(float startDelay, float duration);
    void StartFadeOut(float startDelay, float duration);
    void SetTrackingTarget(platform::Transform* target, bool zoom);
    void ClearTrackingTarget();
    bool HasTrackingTarget() const { return static_cast<bool>(m_trackingTarget); }
    platform::Transform* TrackingTarget() const { return m_trackingTarget.Get(); }

    bool IsPlayerControlAllowed() const { return m_mode == Mode::Default || m_mode == Mode::Tutorial; }
    bool IsLocked() const { return m_mode == Mode::Locked; }
    Mode GetMode() const { return m_mode; }
    void SetMode(Mode mode) { m_mode = mode; }

    float LookDist() const { return m_lookDist; }
    // Clamped to the limits; ignored in the intro and while locked.
    void SetLookDist(float value);
    Angle Yaw() const { return m_yaw; }
    // Ignored while locked.
    void SetYaw(Angle value);
    platform::Vector3 GroundLookPos() const { return m_groundLookPos; }
    // A non-zero height is logged and forced to 0.
    void SetGroundLookPos(platform::Vector3 value);
    // 1 is black.
    float FadeAmount() const { return m_fade; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Glide {
        platform::Vector3 From;
        platform::Vector3 To;
        float FromDist = 0.0f;
        float ToDist = 0.0f;
        float Duration = 0.0f;
        float Elapsed = 0.0f;
        bool Active = false;
    };
    struct Fade {
        float From = 0.0f;
        float To = 0.0f;
        float Delay = 0.0f;
        float Duration = 0.0f;
        float Elapsed = 0.0f;
        bool Active = false;
    };

    void StartFade(float from, float to, float startDelay, float duration);
    void StepGlide(float deltaTime);
    void StepFade(float deltaTime);
    void ApplyToTransform();

    Mode m_mode = Mode::Default;
    platform::Vector3 m_groundLookPos;
    float m_lookDist = 20.0f;
    Angle m_yaw;
    float m_pitch = 50.0f;
    float m_fade = 0.0f;
    Glide m_glide;
    Fade m_fadeState;
    platform::Ref<platform::Transform> m_trackingTarget;
    bool m_trackingZoom = false;
};

PLATFORM_ENUM_MEMBERS(CameraController::Mode, Locked, Intro, TitleScreen, Tutorial, Default);
