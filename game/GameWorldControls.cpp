/*
 * Turns touches and the mouse wheel into camera moves and into taps on the city.
 * UpdateWorldControls sorts input by the number of fingers: two zoom, turn and pan, while one goes
 * through SingleTouchOn, SingleTouchHeld and SingleTouchOff. The object under the finger is
 * remembered at touch-down and acted on only at a quick release or a long hold, so a drag can
 * still become a pan. Pans leave a velocity behind, which UpdateInertia lets fade once no finger
 * is down.
 */
#include "buildings/BuildingPlacement.h"
#include "game/Game.h"
#include "game/GameCollision.h"
#include "game/GameState.h"
#include "hud/HUDPlacementMode.h"
#include "map/ExpansionUnlock.h"
#include "map/RoadPlacement.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/render/Screen.h"
#include "platform/scene/Time.h"
#include "progression/GoalManager.h"
#include "render/CameraController.h"
#include "vehicles/DisasterManager.h"
#include "vehicles/Vehicle.h"

#include <cmath>

namespace {

constexpr float kMillimetresPerInch = 25.4f;
// Below this finger distance the pinch ratio is noise, and at 0 it would be a division by zero.
constexpr float kMinPinchLength = 1.0f;

// Pans are worked out on the ground plane, so a height difference between two ground points never
// lifts the camera's look position.
platform::Vector3 Flat(platform::Vector3 v) {
    return platform::Vector3(v.x, 0.0f, v.z);
}

bool RoadToolOpen() {
    return RoadPlacement::Instance != nullptr && RoadPlacement::Instance->IsOpen();
}

bool RoadToolPlacing() {
    return RoadPlacement::Instance != nullptr && RoadPlacement::Instance->IsPlacing();
}

} // namespace

// Gives the same finger travel on every screen density: at 254 dpi one millimetre is 10 pixels.
// The negated test also catches a NaN density.
float Game::DragThresholdPixels() {
    float dpi = platform::Screen::Dpi();
    if (!(dpi > 0.0f))
        dpi = platform::Screen::kDefaultDpi;
    return kDragThresholdMillimetres * dpi / kMillimetresPerInch;
}

// A missing camera counts as blocked. The functions called from UpdateWorldControls rely on this
// when they use the camera instance without a check. Road placing blocks everything, while a road
// tool that is merely open still allows pans.
bool Game::WorldControlsBlocked() const {
    const CameraController* camera = CameraController::Instance;
    return camera == nullptr || !camera->IsPlayerControlAllowed() || RoadToolPlacing() || IsAnyUIInUse() ||
           State.IsTitleScreen() || State.IsGameIntro();
}

// While the controls are blocked the gesture flags stay as they are. If the finger has gone by the
// time the block ends, SingleTouchOff runs then.
void Game::UpdateWorldControls() {
    if (!m_touchInput || WorldControlsBlocked())
        return;
    const int touchCount = m_touchInput->TouchCount();
    // Exactly two: a third finger ends the pinch and any single touch.
    if (touchCount == 2) {
        UpdateDualTouch();
    } else {
        if (const float wheel = platform::Input::GetAxis("Mouse ScrollWheel"); wheel != 0.0f) {
            CameraController& camera = *CameraController::Instance;
            // The step is proportional to the distance, so the same wheel turn moves the camera
            // twice as far at distance 200 as at 100.
            camera.SetLookDist(camera.LookDist() - wheel * (camera.LookDist() * kWheelZoomStep));
        }
        m_dualTouchActive = false;
    }
    if (touchCount == 1) {
        UpdateSingleTouchStart();
    } else if (m_singleTouchActive) {
        // Reached when the finger lifts and also when a second one lands. The flags are cleared
        // afterwards because SingleTouchOff reads the panning-only flag to tell a tap from a pan.
        SingleTouchOff();
        m_singleTouchActive = false;
        m_singleTouchPanningOnly = false;
        m_panningFromUIElement = false;
    }
    if (m_singleTouchWaitForRelease) {
        // Cleared in the frame of the release too, before UpdateInertia below, so a press on the
        // HUD does not let an old glide go on.
        m_panningVelocity = platform::Vector3::Zero();
        if (touchCount == 0)
            m_singleTouchWaitForRelease = false;
    }
    if (touchCount == 0)
        UpdateInertia();
}

void Game::UpdateDualTouch() {
    CameraController& camera = *CameraController::Instance;
    const TouchInput& touch = *m_touchInput;
    if (!m_dualTouchActive) {
        m_panningVelocity = platform::Vector3::Zero();
        // Two fingers on one spot give no scale to pinch against; wait until they part.
        if (touch.DualTouchLength() < kMinPinchLength)
            return;
        // Storing length times distance makes the zoom a single division later. Fingers 200 apart
        // at distance 50 store 10000; spread to 400 they give distance 25.
        m_dualTouchStartLength = touch.DualTouchLength() * camera.LookDist();
        m_dualTouchStartGroundPos = touch.AvgGroundPos();
        m_dualTouchActive = true;
        return;
    }
    if (touch.DualTouchLength() >= kMinPinchLength)
        camera.SetLookDist(m_dualTouchStartLength / touch.DualTouchLength());
    // The turn is measured from the previous frame, whereas zoom and pan are measured from the
    // start of the gesture. Turning and panning go on even when the fingers are too close to zoom.
    const Angle turn = touch.DualTouchAngle() - touch.PrevDualTouchAngle();
    camera.SetYaw((Angle(camera.Yaw()) - turn).Degrees());
    const platform::Vector3 delta = Flat(m_dualTouchStartGroundPos - touch.AvgGroundPos());
    camera.SetGroundLookPos(Flat(camera.GroundLookPos() + delta));
    SetVelocityFromMove(delta);
}

// The order of the checks matters: a touch already active is handled first, so a pan that slides
// over the HUD continues.
void Game::UpdateSingleTouchStart() {
    const TouchData& touch = m_touchInput->Data()[0];
    if (m_singleTouchActive) {
        SingleTouchHeld();
        return;
    }
    if (touch.IsOverUI) {
        m_singleTouchWaitForRelease = true;
        // Rewritten while the finger is over the HUD, so the drag threshold is measured from its
        // last position there.
        m_singleTouchStartScreenPos = touch.ScreenPos;
        m_panningFromUIElement = false;
        return;
    }
    if (m_singleTouchWaitForRelease) {
        if ((touch.ScreenPos - m_singleTouchStartScreenPos).Magnitude() <= DragThresholdPixels())
            return;
        m_singleTouchWaitForRelease = false;
        m_dragging = true;
        m_longTouchTriggered = false;
        m_singleTouchActive = true;
        // SingleTouchOn is skipped on this path, so a drag that came off the HUD can pan but
        // cannot pick or tap anything.
        m_singleTouchPanningOnly = true;
        m_panningFromUIElement = true;
        m_singleTouchStartGroundPos = touch.GroundPos;
        return;
    }
    m_singleTouchActive = true;
    // The finger left over from a pinch may only pan, so lifting it does not count as a tap.
    m_singleTouchPanningOnly = m_touchInput->PrevTouchCount() > 1;
    SingleTouchOn();
}

void Game::SingleTouchOn() {
    const TouchData& touch = m_touchInput->Data()[0];
    m_singleTouchDuration = 0.0f;
    m_singleTouchStartScreenPos = touch.ScreenPos;
    m_singleTouchStartGroundPos = touch.GroundPos;
    m_longTouchTriggered = false;
    m_dragging = false;
    m_panningFromUIElement = false;
    m_panningVelocity = platform::Vector3::Zero();
    BuildingPlacement* placement = BuildingPlacement::Instance;
    // A touch taken by a disaster picks nothing in the city behind it.
    if (DisasterManager::Instance != nullptr && DisasterManager::Instance->HasTouched()) {
        if (placement != nullptr)
            placement->TouchOn(nullptr);
        ClearPreSelections();
        return;
    }
    // While a building is edited or the road tool is open, no object is picked, so a tap selects
    // nothing.
    if ((placement != nullptr && placement->IsEditMode()) || RoadToolOpen())
        return;
    Building* building = nullptr;
    Vehicle* vehicle = nullptr;
    ExpansionUnlock* unlock = nullptr;
    m_preSelectHitPoint =
        GameCollision::GetWorldObject(m_singleTouchStartScreenPos, building, vehicle, unlock, false);
    m_preSelectBuilding = building;
    m_preSelectVehicle = vehicle;
    m_preSelectUnlock = unlock;
    if (placement != nullptr)
        placement->TouchOn(building);
}

// Until the threshold is passed the touch may still become a tap or a long touch. Once m_dragging
// is set it stays set, so moving back to the start does not make it a tap again.
void Game::SingleTouchHeld() {
    const TouchData& touch = m_touchInput->Data()[0];
    if (m_singleTouchPanningOnly) {
        m_dragging = true;
        PanTowards(m_singleTouchStartGroundPos, touch.GroundPos);
        return;
    }
    m_singleTouchDuration += platform::Time::DeltaTime();
    if (!m_dragging && (touch.ScreenPos - m_singleTouchStartScreenPos).Magnitude() > DragThresholdPixels()) {
        m_dragging = true;
        // The pan starts where the finger is now, so the camera does not jump by the threshold.
        m_singleTouchStartGroundPos = touch.GroundPos;
    }
    BuildingPlacement* placement = BuildingPlacement::Instance;
    if (!m_dragging) {
        m_panningVelocity = platform::Vector3::Zero();
        if (m_longTouchTriggered || placement == nullptr)
            return;
        // Reports progress from 0 to 1: a hold of half the threshold time passes 0.5.
        placement->TouchHeld(platform::Mathf::InverseLerp(0.0f, m_longTouchThreshold, m_singleTouchDuration));
        if (m_singleTouchDuration < m_longTouchThreshold)
            return;
        // Set even with no building under the finger, so the long touch fires once per gesture and
        // the release is no quick tap.
        m_longTouchTriggered = true;
        if (Building* building = m_preSelectBuilding.Get()) {
            placement->LongTouch_Edit(building);
            if (placement->SelectedBuildingForEdit() == building)
                placement->TouchOff(nullptr, true);
        }
        ClearPreSelections();
        return;
    }
    // When the placement tool uses the move, the camera stays put and keeps no velocity to glide
    // with.
    if (placement != nullptr && placement->TouchMoved(touch.GroundPos)) {
        m_panningVelocity = platform::Vector3::Zero();
        return;
    }
    PanTowards(m_singleTouchStartGroundPos, touch.GroundPos);
}

void Game::SingleTouchOff() {
    // The touch count must be 0, because a second finger landing also ends the single touch.
    const bool quickTap =
        !m_dragging && !m_singleTouchPanningOnly && m_touchInput->TouchCount() == 0 && !m_longTouchTriggered;
    if (quickTap)
        OnQuickTap();
    // Also after a pan: a later gesture that picks nothing must not act on this one's leftovers.
    ClearPreSelections();
    BuildingPlacement* placement = BuildingPlacement::Instance;
    // Read after the tap is handled, so it reflects a target the tap may have set or removed.
    const bool placementHasTarget =
        HUDPlacementMode::Instance != nullptr && HUDPlacementMode::Instance->HasTarget();
    if (placement != nullptr && !placementHasTarget)
        placement->TouchOff(nullptr, false);
}

// One object at most reacts, buildings before vehicles before unlocks.
void Game::OnQuickTap() {
    if (Building* building = m_preSelectBuilding.Get()) {
        if (BuildingPlacement::Instance != nullptr)
            BuildingPlacement::Instance->QuickTouch_CollectOrShowStatus(building, m_preSelectHitPoint);
        return;
    }
    if (Vehicle* vehicle = m_preSelectVehicle.Get()) {
        vehicle->OnSelected();
        if (GoalManager::Instance != nullptr)
            GoalManager::Instance->OnSelectVehicle();
        return;
    }
    if (ExpansionUnlock* unlock = m_preSelectUnlock.Get())
        unlock->OnSelected();
}

// Moves the camera opposite to the finger so the ground follows it: from start x 10 to finger x 8
// the camera goes 2 along x.
void Game::PanTowards(platform::Vector3 startGroundPos, platform::Vector3 groundPos) {
    CameraController& camera = *CameraController::Instance;
    const platform::Vector3 delta = Flat(startGroundPos - groundPos);
    camera.SetGroundLookPos(Flat(camera.GroundLookPos() + delta));
    SetVelocityFromMove(delta);
    // Also a drag that began on the HUD or after a pinch: the player moved the camera all the same.
    if (GoalManager::Instance != nullptr)
        GoalManager::Instance->OnMoveCamera();
}

void Game::SetVelocityFromMove(platform::Vector3 delta) {
    // A frame without time (a paused clock) keeps the last velocity instead of dividing by zero.
    const float deltaTime = platform::Time::DeltaTime();
    if (deltaTime > 0.0f)
        m_panningVelocity = delta / deltaTime;
}

// Damping is applied per call: with a factor of 0.9 a speed of 10 becomes 9, then 8.1. The glide
// ends only when both axes are at or below the cut-off.
void Game::UpdateInertia() {
    if (std::abs(m_panningVelocity.x) <= kInertiaCutOff && std::abs(m_panningVelocity.z) <= kInertiaCutOff)
        return;
    m_panningVelocity.x *= m_cameraInertia;
    m_panningVelocity.z *= m_cameraInertia;
    m_panningVelocity.y = 0.0f;
    CameraController& camera = *CameraController::Instance;
    camera.SetGroundLookPos(Flat(camera.GroundLookPos() + m_panningVelocity * platform::Time::DeltaTime()));
}

void Game::ClearPreSelections() {
    m_preSelectBuilding = nullptr;
    m_preSelectUnlock = nullptr;
    m_preSelectVehicle = nullptr;
    m_preSelectHitPoint = platform::Vector3::Zero();
}

// Drops the gesture without SingleTouchOff, so no tap is triggered and the placement tool gets no
// touch-off.
void Game::ResetWorldControls() {
    m_dualTouchActive = false;
    m_singleTouchActive = false;
    m_singleTouchPanningOnly = false;
    m_singleTouchWaitForRelease = false;
    m_longTouchTriggered = false;
    m_dragging = false;
    m_panningFromUIElement = false;
    ClearPreSelections();
}

// Makes the touch count as a drag already under way: the next SingleTouchHeld skips the threshold
// and the long touch, and the release is not a tap.
void Game::ForceDraggingOn() {
    m_singleTouchActive = true;
    m_dragging = true;
    m_singleTouchWaitForRelease = false;
    m_singleTouchPanningOnly = false;
    m_panningFromUIElement = false;
}
