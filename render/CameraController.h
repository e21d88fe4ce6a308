#pragma once

#include "core/Vector2i.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/text/EnumNames.h"
#include "platform/tween/Ease.h"
#include "render/BuildingClipping.h"
#include "render/ScreenFade.h"

#include <array>
#include <cstdint>

namespace platform {
class Camera;
class Graphic;
class Transform;
} // namespace platform

// The orbit rig of the game's one perspective camera: a look point on the ground, a yaw, a pitch and a
// distance, driven by one mode at a time. Late in each frame it steps the mode, eases the pitch, places
// the rig, then runs the building clipping and the screen fade. A scene singleton.
class CameraController : public platform::Component {
public:
    enum class Mode : int32_t {
        Locked = 0,
        TitleScreen = 1,
        GameIntro = 2,
        StartZoom = 3,
        PlayerDefault = 4,
        MoveTo = 5,
        ForcedMoveTo = 6,
        Tracking = 7,
    };

    struct CameraTransform {
        float pitch = 0.0f;
        float yaw = 0.0f;
        platform::Vector3 lookPosition;
        float lookDistance = 0.0f;

        // Yaw about world Y outermost, then pitch about X.
        platform::Quaternion Rotation() const { return platform::Quaternion::Euler(pitch, yaw, 0.0f); }
        platform::Vector3 LookDirection() const { return Rotation() * platform::Vector3::Forward(); }
    };

    struct PanInfo {
        float yaw = 0.0f;
        platform::Vector3 lookPos;
        platform::Vector3 lookPos2;
        float lookDist = 0.0f;
    };

    static inline CameraController* Instance = nullptr;

    // The rendered camera; its parent is the rig. When unset, the camera on this object or below is used.
    platform::Ref<platform::Camera> m_camera;
    platform::Ref<platform::Graphic> m_screenFadeImage;
    // The camera that draws the UI, held to the fade layer until the first fade; none draws it with the
    // world.
    platform::Ref<platform::Camera> m_uiCamera;
    float m_defaultYaw = 135.0f;
    float m_defaultPitch = 40.0f;
    float m_buildingPlacementPitch = 55.0f;
    bool m_enableManualPitch = false;
    float m_lookDistanceMin = 9.0f;
    float m_lookDistanceMax = 32.0f;
    platform::Vector3 m_titleScreenLookPos{0.5f, 0.0f, 10.0f};
    float m_titleScreenLookDist = 17.0f;
    float m_titleScreenRotSpeed = 2.0f;
    float m_introPitch0 = 90.0f;
    float m_introPitch1 = 25.0f;
    float m_introYaw0 = 0.0f;
    float m_introYaw1Min = 140.0f;
    float m_introYaw1Max = 150.0f;
    platform::Vector3 m_introLookPos0{0.0f, 0.0f, 1.5f};
    platform::Vector3 m_introLookPos1{0.0f, 0.0f, 18.0f};
    float m_introLookDist0 = 135.0f;
    float m_introLookDist1 = 20.0f;
    float m_introDelayTime = 4.0f;
    float m_introEaseTime = 12.0f;
    std::array<PanInfo, 3> m_introPan{};
    float m_introPanSpeed = 1.0f;
    float m_startZoomDistance0 = 50.0f;
    float m_startZoomDistance1 = 25.0f;
    platform::Ease m_startZoomEasing = platform::Ease::CubicEaseOut;
    float m_startZoomDuration = 3.0f;
    float m_moveDuration = 0.2f;
    float m_trackingDragTheshold = 0.2f;
    float m_trackingZoomDistance = 25.0f;
    float m_introZoomDistance0 = 4.0f;
    float m_introZoomDistance1 = 15.0f;
    platform::Event<> TrackingChanged;

    // numTiles^0.3 * 10.5 in single precision.
    static float GetIdealLookDistance(int numTiles);
    static float GetIdealLookDistance(Vector2i tileSize) {
        return GetIdealLookDistance(tileSize.x * tileSize.y);
    }

    Mode CameraMode() const { return m_mode; }
    Mode GetMode() const { return m_mode; }
    bool IsLocked() const { return m_mode == Mode::Locked; }
    bool IsTutorialIntro() const;
    bool IsPlayerControlAllowed() const;

    // The player's turn, zoom and pan; ignored while locked, in the intro and in the tutorial intro.
    float Yaw() const { return m_cameraTransform.yaw; }
    void SetYaw(float value);
    float LookDist() const { return m_cameraTransform.lookDistance; }
    void SetLookDist(float value);
    platform::Vector3 GroundLookPos() const { return m_cameraTransform.lookPosition; }
    // A non-zero height is logged and taken as 0. While tracking it only pulls the view for this frame.
    void SetGroundLookPos(platform::Vector3 value);
    float Pitch() const { return m_cameraTransform.pitch; }
    const CameraTransform& GetCameraTransform() const { return m_cameraTransform; }

    // The view for the session being entered: intro, title screen, a new city's tutorial, or a saved city.
    void Init(bool resetGame);
    // Negative: the intro flight (resumed where it stood); 0..2: that pan from its first point.
    void SetIntroState(int state);
    // The intro's flight at its end, however far it got: the view a new city opens on, whether the intro
    // ran to its end or was skipped.
    void FinishIntroFlight();
    int IntroState() const { return m_introState; }
    // An eased move that centres targetPos; a negative distance keeps the current one, a duration of 0 or
    // less takes m_moveDuration. Ignored while locked.
    void LookAt(platform::Vector3 targetPos, bool forced, float targetLookDistFromGround, float duration);
    // The same move, which on a portrait screen also keeps the city gate in view: the look point moves
    // between the two and the view widens until both lie in the screen's middle band.
    void LookAtKeepingGate(platform::Vector3 targetPos, float targetLookDistFromGround, float duration);
    void SetTrackingTarget(platform::Transform* target, bool zoom);
    bool HasTrackingTarget() const { return static_cast<bool>(m_trackingTarget); }
    // Also true when neither is set.
    bool IsTrackingTarget(const platform::Transform* check) const { return m_trackingTarget.Get() == check; }
    platform::Transform* TrackingTarget() const { return m_trackingTarget.Get(); }
    void ClearTrackingTarget();
    void Lock() { m_mode = Mode::Locked; }
    void UnLock() { m_mode = Mode::PlayerDefault; }

    void StartFadeIn(float startDelay, float duration) { m_fade.StartFadeIn(startDelay, duration); }
    void StartFadeOut(float startDelay, float duration) { m_fade.StartFadeOut(startDelay, duration); }
    // 1 is black, 0 clear.
    float FadeAmount() const { return 1.0f - m_fade.Amount(); }
    const ScreenFade& Fade() const { return m_fade; }
    const BuildingClipping& Clipping() const { return m_clipping; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void UpdateMode(float deltaTime);
    void UpdateIntro(float deltaTime);
    void UpdateIntroFlight(float deltaTime);
    void UpdateIntroPan(float deltaTime);
    void UpdateStartZoom(float deltaTime);
    void UpdateMove(float deltaTime);
    void UpdateTracking(float deltaTime);
    void UpdatePitch(float deltaTime);
    void PlaceRig();
    void SetIntroTopView();
    // On a portrait screen, moves the look point and distance so that both it and the gate lie in the
    // middle band of the screen at the current angles; a landscape screen is left as it is.
    void FrameWithGateForPortrait(platform::Vector3& lookPos, float& lookDist);
    bool IgnoresPlayer() const;
    platform::Camera* RenderedCamera();

    CameraTransform m_cameraTransform;
    Mode m_mode = Mode::PlayerDefault;
    float m_pitchVelocity = 0.0f;
    float m_introTime = 0.0f;
    int m_introState = -1;
    float m_panDist = 0.0f;
    float m_startZoomLerp = 0.0f;
    platform::Vector3 m_moveStartPos;
    platform::Vector3 m_moveEndPos;
    float m_moveStartDist = 0.0f;
    float m_moveEndDist = 0.0f;
    float m_moveRate = 0.0f;
    float m_moveLerp = 0.0f;
    float m_trackingZoomDistance0 = 0.0f;
    float m_trackingZoomDistance1 = 0.0f;
    platform::Ease m_trackingZoomEasing = platform::Ease::CubicEaseOut;
    float m_trackingZoomDuration = 1.0f;
    float m_trackingZoomLerp = 0.0f;
    bool m_trackingZoomEnabled = false;
    platform::Ref<platform::Transform> m_trackingTarget;
    platform::Vector3 m_trackingDragLookPos;
    bool m_trackingDragThisFrame = false;
    float m_trackingDragTimer = 0.0f;
    ScreenFade m_fade;
    BuildingClipping m_clipping;
};

PLATFORM_ENUM_MEMBERS(CameraController::Mode, Locked, TitleScreen, GameIntro, StartZoom, PlayerDefault,
                      MoveTo, ForcedMoveTo, Tracking);
