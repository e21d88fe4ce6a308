/*
 * Drives the game camera as a small state machine over one pose: yaw, pitch, look position and
 * look distance. Init, LookAt, SetTrackingTarget and the setters choose a mode or change the pose;
 * LateUpdate then lets the current mode advance the pose, eases the pitch and writes the result to
 * the rig. Building clipping and the screen fade follow. The timed modes blend from stored start
 * values to stored end values, and the start zoom and both moves hand over to PlayerDefault when
 * done. Tracking lasts until the target is cleared, lost or dragged away from, or another call
 * changes the mode.
 */
#include "render/CameraController.h"

#include "core/Angle.h"
#include "core/Session.h"
#include "core/Utils.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "platform/ui/Graphic.h"
#include "render/BuildingEditPort.h"
#include "render/PlayGridPort.h"
#include "render/TutorialIntroPort.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPitchSmoothTime = 0.2f;
// UpdateIntroFlight divides by m_introEaseTime minus this delay, so the ease time has to be longer
// than 2 seconds.
constexpr float kIntroYawStartDelay = 2.0f;
// Seconds for the swing in one direction; there and back takes 40.
constexpr float kIntroSwingPeriod = 20.0f;
constexpr float kIntroTopPitch = 90.0f;
constexpr float kIntroTopYaw = 0.0f;
constexpr float kIntroTopLookDistance = 135.0f;
constexpr platform::Vector3 kIntroTopLookPos{0.0f, 0.0f, 1.5f};
constexpr float kTutorialTrackingZoomDuration = 10.0f;
constexpr float kTrackingZoomDuration = 1.0f;
// The share of a portrait screen's half width and half height the framed points may reach from the centre:
// clear of the HUD's side columns and its top and bottom rows.
constexpr float kPortraitBandX = 0.45f;
constexpr float kPortraitBandY = 0.5f;

float Eased(platform::Ease ease, float t) {
    return platform::Easing::Evaluate(ease, t);
}

bool IsEditingBuilding() {
    return BuildingEditPort::Get().IsEditingBuilding();
}

} // namespace

bool CameraController::IsTutorialIntro() const {
    return TutorialIntroPort::Get().IsTutorialIntro();
}

void CameraController::Awake() {
    if (!platform::SingletonGuard::Claim(Instance, this, "CameraController")) {
        return;
    }
    m_fade.Setup(m_screenFadeImage.Get(), m_uiCamera.Get());
}

void CameraController::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

// Grows much more slowly than the map: 1 tile gives 10.5, 100 tiles give about 41.8, and doubling
// the tiles adds about 23 percent. The result is not clamped to the look distance limits here.
float CameraController::GetIdealLookDistance(int numTiles) {
    return std::pow(static_cast<float>(numTiles), 0.3f) * 10.5f;
}

// Only answers the question for callers. The setters below test IgnoresPlayer instead, which lets
// ForcedMoveTo and TitleScreen through.
bool CameraController::IsPlayerControlAllowed() const {
    switch (m_mode) {
    case Mode::StartZoom:
    case Mode::PlayerDefault:
    case Mode::MoveTo:
    case Mode::Tracking:
        return true;
    default:
        return false;
    }
}

bool CameraController::IgnoresPlayer() const {
    return m_mode == Mode::Locked || m_mode == Mode::GameIntro || IsTutorialIntro();
}

void CameraController::SetYaw(float value) {
    if (IgnoresPlayer()) {
        return;
    }
    m_cameraTransform.yaw = Angle::Normalize(value);
}

void CameraController::SetLookDist(float value) {
    if (IgnoresPlayer()) {
        return;
    }
    // A zoom by the player ends the start zoom or an unforced move. If the mode stayed, its next
    // update would write lookDistance again and undo the player's value.
    if (m_mode == Mode::StartZoom || m_mode == Mode::MoveTo) {
        m_mode = Mode::PlayerDefault;
    }
    m_cameraTransform.lookDistance = platform::Mathf::Clamp(value, m_lookDistanceMin, m_lookDistanceMax);
}

void CameraController::SetGroundLookPos(platform::Vector3 value) {
    if (IgnoresPlayer()) {
        return;
    }
    if (value.y != 0.0f) {
        platform::Log::Warning(
            platform::Format("attempted to set GroundLookPos at non-zero height ({0:F1}, {1:F1}, {2:F1})",
                             value.x, value.y, value.z));
        value.y = 0.0f;
    }
    // While tracking, the look position belongs to UpdateTracking. The drag is only noted here,
    // and the next update blends it in or lets it end the tracking.
    if (m_mode == Mode::Tracking) {
        m_trackingDragLookPos = value;
        m_trackingDragThisFrame = true;
        return;
    }
    m_cameraTransform.lookPosition = value;
}

// Picks the starting mode from the session: the game intro comes before the title screen, and
// resetGame counts only when neither applies. The default yaw and pitch are set first because
// SetIntroTopView replaces them for the intro.
void CameraController::Init(bool resetGame) {
    m_cameraTransform.yaw = m_defaultYaw;
    m_cameraTransform.pitch = m_defaultPitch;
    if (Session::Current().IsGameIntro()) {
        platform::Log::Info("camera initialised for game intro");
        m_mode = Mode::GameIntro;
        m_introState = -1;
        SetIntroTopView();
        // A delay is stored as negative time. With a delay of 3 the clock starts at -3, and
        // UpdateIntroFlight leaves the top view alone until it has passed 0.
        m_introTime = m_introDelayTime > 0.0f ? -m_introDelayTime : 0.0f;
        m_fade.MakeImageOpaque();
    } else if (Session::Current().IsTitleScreen()) {
        platform::Log::Info("camera initialised for title screen");
        m_mode = Mode::TitleScreen;
        // Leaving the intro while its screen is black or darkening would otherwise keep the title screen
        // black: nothing on the title screen fades in again. The game's first fade-in is left to run.
        if (!m_fade.IsFadingIn())
            m_fade.Clear();
        m_cameraTransform.lookPosition = m_titleScreenLookPos;
        m_cameraTransform.lookDistance = m_titleScreenLookDist;
    } else if (resetGame) {
        platform::Log::Info("camera initialised for start of tutorial");
        m_mode = Mode::PlayerDefault;
    } else {
        platform::Log::Info("camera initialised for default game view");
        m_mode = Mode::StartZoom;
        m_startZoomLerp = 0.0f;
        m_cameraTransform.lookPosition = PlayGridPort::Get().StartZoomLookPosition();
        m_cameraTransform.lookDistance = m_startZoomDistance0;
    }
    // Cleared directly, because ClearTrackingTarget would also switch the mode to PlayerDefault
    // and undo the choice made above.
    m_trackingTarget = nullptr;
    m_moveLerp = 0.0f;
}

void CameraController::SetIntroState(int state) {
    m_introState = state;
    // States 0 to 2 start a pan from its beginning. With another value the top view is set: a
    // negative state lets the flight go on from there, while one past the end of m_introPan keeps
    // the view still.
    if (state >= 0 && state <= 2) {
        m_cameraTransform.pitch = m_defaultPitch;
        m_panDist = 0.0f;
        return;
    }
    SetIntroTopView();
}

void CameraController::FinishIntroFlight() {
    m_introState = -1;
    // Lifting the clock to the ease time brings both blends to their end, and the zero step below
    // applies that pose at once. A clock already further on is kept, so the yaw swing does not
    // jump back.
    m_introTime = std::max(m_introTime, m_introEaseTime);
    UpdateIntroFlight(0.0f);
}

void CameraController::SetIntroTopView() {
    m_cameraTransform.pitch = kIntroTopPitch;
    m_cameraTransform.yaw = kIntroTopYaw;
    m_cameraTransform.lookPosition = kIntroTopLookPos;
    m_cameraTransform.lookDistance = kIntroTopLookDistance;
}

void CameraController::LookAt(platform::Vector3 targetPos, bool forced, float targetLookDistFromGround,
                              float duration) {
    if (m_mode == Mode::Locked) {
        return;
    }
    m_moveStartPos = m_cameraTransform.lookPosition;
    // Follows the view direction from the target to the ground, so that a raised target still ends
    // up in the middle of the view. Looking down at 45 degrees, a target 10 high gives a ground
    // point 10 further on.
    m_moveEndPos = Utils::LineGroundIntersection(targetPos, m_cameraTransform.LookDirection());
    m_moveStartDist = m_cameraTransform.lookDistance;
    // A negative distance means keep the current one, which is then taken without clamping.
    m_moveEndDist =
        targetLookDistFromGround < 0.0f
            ? m_cameraTransform.lookDistance
            : platform::Mathf::Clamp(targetLookDistFromGround, m_lookDistanceMin, m_lookDistanceMax);
    // The rate is progress per second: a duration of 2 gives 0.5. Zero or a negative duration
    // falls back to m_moveDuration.
    m_moveRate = 1.0f / (duration > 0.0f ? duration : m_moveDuration);
    m_moveLerp = 0.0f;
    m_mode = forced ? Mode::ForcedMoveTo : Mode::MoveTo;
}

void CameraController::LookAtKeepingGate(platform::Vector3 targetPos, float targetLookDistFromGround,
                                         float duration) {
    LookAt(targetPos, true, targetLookDistFromGround, duration);
    // LookAt does nothing in Locked mode, so the mode tells whether the move was taken up. Only
    // then are its end values widened to include the gate.
    if (m_mode == Mode::ForcedMoveTo) {
        FrameWithGateForPortrait(m_moveEndPos, m_moveEndDist);
    }
}

void CameraController::FrameWithGateForPortrait(platform::Vector3& lookPos, float& lookDist) {
    const float width = static_cast<float>(platform::Screen::Width());
    const float height = static_cast<float>(platform::Screen::Height());
    const platform::Camera* camera = RenderedCamera();
    // Only portrait screens are reframed; otherwise both arguments stay as passed. The height test
    // also protects the division by height below.
    if (width >= height || height <= 0.0f || camera == nullptr) {
        return;
    }
    const platform::Vector3 gate = PlayGridPort::Get().GatePosition();
    const platform::Vector3 target = lookPos;
    lookPos = (target + gate) * 0.5f;
    lookPos.y = 0.0f;
    // Uses the pose's present yaw and pitch, so a caller that changes them has to do so before
    // calling.
    const platform::Quaternion rotation = m_cameraTransform.Rotation();
    const platform::Vector3 right = rotation * platform::Vector3::Right();
    const platform::Vector3 up = rotation * platform::Vector3::Up();
    const platform::Vector3 forward = rotation * platform::Vector3::Forward();
    const float tanV = std::tan(0.5f * camera->FieldOfView() * platform::Mathf::Deg2Rad);
    const float tanH = tanV * width / height;
    // A point at offset d from the look point has depth dot(d, forward) + distance; it lies in the band
    // while its side and height offsets stay within the band's share of that depth.
    float needed = lookDist;
    for (const platform::Vector3& point : {target, gate}) {
        const platform::Vector3 d = point - lookPos;
        const float depth = platform::Vector3::Dot(d, forward);
        // Solves side / (depth + distance) <= band * tan for the distance. On a 1080 by 1920
        // screen with a 60 degree view, tanH is 0.325; a point 10 to the side at depth 0 needs 10
        // / (0.45 * 0.325), about 68.
        needed =
            std::max(needed, std::abs(platform::Vector3::Dot(d, right)) / (kPortraitBandX * tanH) - depth);
        needed = std::max(needed, std::abs(platform::Vector3::Dot(d, up)) / (kPortraitBandY * tanV) - depth);
    }
    // The upper limit wins over the framing, so points very far apart may still lie outside the
    // band.
    lookDist = std::min(needed, m_lookDistanceMax);
}

void CameraController::SetTrackingTarget(platform::Transform* target, bool zoom) {
    // The start zoom cannot be interrupted by tracking: the request is dropped, not queued.
    if (m_mode == Mode::StartZoom) {
        return;
    }
    if (target != m_trackingTarget.Get()) {
        TrackingChanged.Raise();
    }
    m_trackingTarget = target;
    m_trackingDragTimer = 0.0f;
    m_trackingDragThisFrame = false;
    if (zoom) {
        const bool tutorialIntro = IsTutorialIntro();
        platform::Log::Info(std::string("SetTrackingTarget: zoom enabled, IsTutorialIntro=") +
                            (tutorialIntro ? "True" : "False"));
        m_trackingZoomEnabled = true;
        m_trackingZoomLerp = 0.0f;
        // The tutorial intro zooms between two fixed distances over 10 seconds, wherever the
        // camera was. Otherwise the zoom starts at the current distance, so nothing jumps, and
        // takes 1 second.
        if (tutorialIntro) {
            m_trackingZoomDistance0 = m_introZoomDistance0;
            m_trackingZoomDistance1 = m_introZoomDistance1;
            m_trackingZoomEasing = platform::Ease::QuinticEaseInOut;
            m_trackingZoomDuration = kTutorialTrackingZoomDuration;
        } else {
            m_trackingZoomDistance0 = m_cameraTransform.lookDistance;
            m_trackingZoomDistance1 = m_trackingZoomDistance;
            m_trackingZoomEasing = platform::Ease::CubicEaseOut;
            m_trackingZoomDuration = kTrackingZoomDuration;
        }
    }
    m_mode = Mode::Tracking;
}

void CameraController::ClearTrackingTarget() {
    // Without a target nothing happens: no event is raised and the current mode stays.
    if (!m_trackingTarget) {
        return;
    }
    m_trackingTarget = nullptr;
    TrackingChanged.Raise();
    m_mode = Mode::PlayerDefault;
}

void CameraController::LateUpdate() {
    const float deltaTime = platform::Time::DeltaTime();
    // The order matters: the mode may change the pose, pitch smoothing completes it, and PlaceRig
    // applies it. Clipping reads the camera's transform, so running it earlier would test the
    // previous frame's view.
    UpdateMode(deltaTime);
    UpdatePitch(deltaTime);
    PlaceRig();
    if (platform::Camera* camera = RenderedCamera()) {
        m_clipping.Run(*camera);
    }
    m_fade.Step(deltaTime);
}

void CameraController::UpdateMode(float deltaTime) {
    switch (m_mode) {
    case Mode::Locked:
        return;
    case Mode::TitleScreen:
        m_cameraTransform.yaw = Angle::Normalize(m_cameraTransform.yaw - m_titleScreenRotSpeed * deltaTime);
        return;
    case Mode::GameIntro:
        UpdateIntro(deltaTime);
        return;
    case Mode::StartZoom:
        UpdateStartZoom(deltaTime);
        return;
    case Mode::PlayerDefault:
        // The limits are not applied during the tutorial intro, so a distance outside them
        // survives there.
        if (!IsTutorialIntro()) {
            m_cameraTransform.lookDistance =
                platform::Mathf::Clamp(m_cameraTransform.lookDistance, m_lookDistanceMin, m_lookDistanceMax);
        }
        return;
    case Mode::MoveTo:
    case Mode::ForcedMoveTo:
        UpdateMove(deltaTime);
        return;
    case Mode::Tracking:
        UpdateTracking(deltaTime);
        return;
    }
}

void CameraController::UpdateIntro(float deltaTime) {
    if (m_introState < 0) {
        UpdateIntroFlight(deltaTime);
    } else {
        UpdateIntroPan(deltaTime);
    }
}

void CameraController::UpdateIntroFlight(float deltaTime) {
    using platform::Mathf::Clamp01;
    using platform::Mathf::Lerp;
    m_introTime += deltaTime;
    if (m_introTime <= 0.0f) {
        return;
    }
    const float t = m_introTime;
    const float e = Eased(platform::Ease::CubicEaseInOut, Clamp01(t / m_introEaseTime));
    // The yaw starts 2 seconds after the rest but ends with it: at the full ease time both
    // fractions are 1.
    const float ey = Eased(platform::Ease::CubicEaseInOut,
                           Clamp01((t - kIntroYawStartDelay) / (m_introEaseTime - kIntroYawStartDelay)));
    // The yaw's goal itself moves back and forth. At 30 seconds PingPong(1.5, 1) gives 0.5,
    // halfway between the two limits; once ey is 1 the yaw simply follows this swing.
    const float swing =
        Lerp(m_introYaw1Min, m_introYaw1Max,
             Eased(platform::Ease::CubicEaseInOut, platform::Mathf::PingPong(t / kIntroSwingPeriod, 1.0f)));
    m_cameraTransform.pitch = Lerp(m_introPitch0, m_introPitch1, e);
    m_cameraTransform.yaw = Lerp(m_introYaw0, swing, ey);
    platform::Vector3 endPos = m_introLookPos1;
    float endDist = m_introLookDist1;
    // Has to come after pitch and yaw are set, since the framing reads them. It is worked out anew
    // on each step from copies, so the configured end pose stays intact and a changed screen size
    // is taken up.
    FrameWithGateForPortrait(endPos, endDist);
    m_cameraTransform.lookPosition = platform::Vector3::Lerp(m_introLookPos0, endPos, e);
    m_cameraTransform.lookDistance = Lerp(m_introLookDist0, endDist, e);
}

void CameraController::UpdateIntroPan(float deltaTime) {
    if (m_introState >= static_cast<int>(m_introPan.size())) {
        return;
    }
    const PanInfo& pan = m_introPan[static_cast<size_t>(m_introState)];
    m_panDist += m_introPanSpeed * deltaTime;
    // lookPos2 gives only the direction of the pan; m_panDist is not capped at its distance. If
    // both points are equal, the unit vector is zero and the view stands still.
    const platform::Vector3 along = pan.lookPos2 - pan.lookPos;
    const platform::Vector3 unit =
        along.SqrMagnitude() > 0.0f ? along.Normalized() : platform::Vector3::Zero();
    m_cameraTransform.yaw = pan.yaw;
    m_cameraTransform.lookPosition = pan.lookPos + unit * m_panDist;
    m_cameraTransform.lookDistance = pan.lookDist;
}

void CameraController::UpdateStartZoom(float deltaTime) {
    m_startZoomLerp += deltaTime / m_startZoomDuration;
    // Progress is capped before the blend below, so the last step lands exactly on the end
    // distance although the mode has already changed.
    if (m_startZoomLerp >= 1.0f) {
        m_startZoomLerp = 1.0f;
        m_mode = Mode::PlayerDefault;
    }
    const float end = IsTutorialIntro() ? m_introZoomDistance1 : m_startZoomDistance1;
    m_cameraTransform.lookDistance =
        platform::Mathf::Lerp(m_startZoomDistance0, end, Eased(m_startZoomEasing, m_startZoomLerp));
}

void CameraController::UpdateMove(float deltaTime) {
    m_moveLerp += m_moveRate * deltaTime;
    if (m_moveLerp >= 1.0f) {
        m_moveLerp = 1.0f;
        m_mode = Mode::PlayerDefault;
    }
    const float e = Eased(platform::Ease::ExponentialEaseOut, m_moveLerp);
    m_cameraTransform.lookPosition = platform::Vector3::Lerp(m_moveStartPos, m_moveEndPos, e);
    m_cameraTransform.lookDistance = platform::Mathf::Lerp(m_moveStartDist, m_moveEndDist, e);
}

void CameraController::UpdateTracking(float deltaTime) {
    const platform::Transform* target = m_trackingTarget.Get();
    // The target can be gone while the mode is still Tracking; the pose then stays as the last
    // frame left it.
    if (target == nullptr) {
        platform::Log::Error("camera has lost tracking target");
        m_mode = Mode::PlayerDefault;
        return;
    }
    platform::Vector3 ground =
        Utils::LineGroundIntersection(target->Position(), m_cameraTransform.LookDirection());
    if (m_trackingDragThisFrame) {
        m_trackingDragThisFrame = false;
        // Adds up only over consecutive dragged frames, as one frame without a drag resets it.
        // With a threshold of 0.5 and frames of 0.125 seconds, the fourth dragged frame ends the
        // tracking.
        m_trackingDragTimer += deltaTime;
        if (m_trackingDragTimer >= m_trackingDragTheshold) {
            ClearTrackingTarget();
            return;
        }
        // Until the threshold is reached, the view goes only halfway towards the drag, and it
        // returns to the target when the drag stops.
        ground = (ground + m_trackingDragLookPos) * 0.5f;
    } else {
        m_trackingDragTimer = 0.0f;
    }
    m_cameraTransform.lookPosition = ground;
    if (!m_trackingZoomEnabled) {
        return;
    }
    m_trackingZoomLerp += deltaTime / m_trackingZoomDuration;
    if (m_trackingZoomLerp >= 1.0f) {
        m_trackingZoomLerp = 1.0f;
        m_trackingZoomEnabled = false;
    }
    m_cameraTransform.lookDistance = platform::Mathf::Lerp(m_trackingZoomDistance0, m_trackingZoomDistance1,
                                                           Eased(m_trackingZoomEasing, m_trackingZoomLerp));
}

void CameraController::UpdatePitch(float deltaTime) {
    // The intro writes its own pitch, and with manual pitch on the value is left to others;
    // smoothing would pull either back to the default.
    if (m_mode == Mode::GameIntro || m_enableManualPitch) {
        return;
    }
    const float target = IsEditingBuilding() ? m_buildingPlacementPitch : m_defaultPitch;
    // m_pitchVelocity carries the speed from frame to frame, so a change of target in mid-turn
    // bends the motion instead of restarting it. Infinity means no speed limit.
    m_cameraTransform.pitch =
        platform::Mathf::SmoothDamp(m_cameraTransform.pitch, target, m_pitchVelocity, kPitchSmoothTime,
                                    platform::Mathf::Infinity, deltaTime);
}

void CameraController::PlaceRig() {
    const platform::Quaternion rotation = m_cameraTransform.Rotation();
    const platform::Vector3 offset(0.0f, 0.0f, -m_cameraTransform.lookDistance);
    platform::Camera* camera = RenderedCamera();
    platform::Transform* cameraTransform = camera != nullptr ? camera->GetTransform() : GetTransform();
    // The parent stands at the look point and carries the rotation, while the camera sits
    // lookDistance behind it on the local z axis. Turning the parent thus swings the camera around
    // the look point.
    if (platform::Transform* rig = cameraTransform->Parent()) {
        rig->SetPositionAndRotation(m_cameraTransform.lookPosition, rotation);
        cameraTransform->SetLocalPositionAndRotation(offset, platform::Quaternion::Identity());
        return;
    }
    // A camera without a rig object is placed where the rig would put it.
    cameraTransform->SetPositionAndRotation(m_cameraTransform.lookPosition + rotation * offset, rotation);
}

platform::Camera* CameraController::RenderedCamera() {
    // Searched for only while no camera is held, so later calls reuse the one found; the result
    // may still be null.
    if (!m_camera) {
        m_camera = GetComponentInChildren<platform::Camera>();
    }
    return m_camera.Get();
}
