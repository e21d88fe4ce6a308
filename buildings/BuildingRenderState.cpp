/*
 * Works out a building's look anew each frame and writes it into the settings of m_model. Update
 * resets those settings, lets the current mode override them, animates the model, and then adds
 * driveways, card-building effects or the edit tint. The order matters, because later steps
 * overwrite fields written by earlier ones. Card buildings also run production here, pass their
 * car park a drawing state and pick at most one status icon.
 */
#include "buildings/Building.h"
#include "buildings/BuildingInfoPort.h"
#include "buildings/BuildingServices.h"
#include "buildings/FadedBuildingManager.h"
#include "core/GameContext.h"
#include "platform/scene/Time.h"
#include "render/GameMaterials.h"
#include "render/OutlineCamera.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr platform::Color kDarkGreyboxTint{0.0f, 0.0f, 0.0f, 0.5f};
constexpr platform::Color kDarkIlluminatedTint{0.0f, 0.0f, 0.0f, 0.6f};
constexpr platform::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kShakeHeight = 0.1f;

// Interpolates all four channels, alpha included; t is not clamped, so callers keep it within 0 to
// 1.
platform::Color Blend(platform::Color from, platform::Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

// 0 up to 1 over one second and back down over the next.
float TriangleWave(float time) {
    // At time 3.5 the phase is 1.5, which is past the peak and gives 2.0 - 1.5 = 0.5.
    const float phase = std::fmod(time, 2.0f);
    return phase <= 1.0f ? phase : 2.0f - phase;
}

} // namespace

void Building::Update() {
    if (!m_initialised) {
        return;
    }
    // The reset has to come before the mode look, otherwise a tint or fade from the previous frame
    // would outlive the mode that set it.
    ResetModelSettings();
    const bool powered = ApplyModeLook();
    // Animation follows the real power state, not the displayed one: in edit mode a powered
    // building keeps animating although its lights are drawn as off.
    m_model.Animate(powered);
    NoteFadedMove();
    if (BuildingServices::IsTitleScreenOrIntro()) {
        return;
    }
    if (IsSpecialBuilding && GameContext::Instance != nullptr && GameContext::Instance->ShowParkingBays()) {
        m_carParks.DrawDriveways(m_model.LocalMatrix(), /*showRoadConnections=*/true);
    }
    if (IsCardBuilding) {
        StepCardBuilding();
    } else if (BuildingServices::IsBuildingEditMode()) {
        // Replaces the tint chosen by ApplyModeLook, including the dark one of an unpowered
        // greybox.
        m_model.TintColor = BuildingServices::NonCardTintDuringEdit();
    }
}

void Building::ClipForThisFrame() {
    m_model.DrawMode = BuildingModel::ModelDrawMode::Clipped;
    m_model.ApplySettings();
}

// Tells the faded building manager that a faded building has moved since the last call; in other
// draw modes the stored pose is left alone.
void Building::NoteFadedMove() {
    if (m_model.DrawMode != BuildingModel::ModelDrawMode::Faded) {
        return;
    }
    const platform::Transform* transform = GetTransform();
    // The lift and drop move the model root, not the building's own transform.
    const bool animating = IsAnimatingLiftDrop();
    // Comparing transforms alone would miss a running lift or drop, so the manager is marked dirty
    // on each frame of it.
    if (!animating && transform->Position() == m_fadedPosition && transform->Rotation() == m_fadedRotation) {
        return;
    }
    m_fadedPosition = transform->Position();
    m_fadedRotation = transform->Rotation();
    if (FadedBuildingManager::Instance != nullptr) {
        FadedBuildingManager::Instance->SetDirty();
    }
}

// Leaves SunEnabled and OutlineIndex alone, as each mode sets both itself.
void Building::ResetModelSettings() {
    m_model.Visible = true;
    m_model.LODIndex = BuildingModel::LODIndexAuto;
    m_model.DrawMode = BuildingModel::ModelDrawMode::Normal;
    m_model.FadeIncludesGround = false;
    m_model.TintColor = GameMaterials::TintColorNoEffect;
    m_model.TintColor_I = GameMaterials::TintColorNoEffect;
    m_model.TintColor_I_T = GameMaterials::TintColorNoEffect;
}

// Whether the building counts as powered this frame.
bool Building::ApplyModeLook() {
    switch (m_mode) {
    case Mode::Normal:
    case Mode::Selected: {
        m_model.SunEnabled = true;
        m_model.OutlineIndex = m_mode == Mode::Selected ? 0 : HighlightOutline;
        if (m_mode == Mode::Selected && OutlineCamera::Instance != nullptr) {
            OutlineCamera::Instance->SetDimming(true);
        }
        // Power is updated only in the Normal and Selected modes; the other modes report the
        // building as unpowered without asking.
        const bool powered = UpdatePowerState();
        ApplyPoweredLook(powered && !BuildingServices::IsBuildingEditMode());
        return powered;
    }
    case Mode::Lifted:
        m_model.SunEnabled = false;
        m_model.DrawMode = BuildingModel::ModelDrawMode::Faded;
        m_model.FadeIncludesGround = true;
        m_model.IllumColor1 = BuildingServices::WindowsPowerOff();
        m_model.IllumColor2 = BuildingServices::LightsPowerOff();
        m_model.OutlineIndex = BuildingModel::OutlineIndexNone;
        return false;
    case Mode::DisasterActive:
        ApplyDisasterLook();
        return false;
    }
    return false;
}

void Building::ApplyPoweredLook(bool lit) {
    // A greybox shows power through its main tint alone and leaves the illumination colours
    // untouched.
    if (IsGreybox) {
        m_model.TintColor = lit ? platform::Color{0.0f, 0.0f, 0.0f, 0.0f} : kDarkGreyboxTint;
        return;
    }
    m_model.IllumColor1 = lit ? BuildingServices::WindowsPowerOn() : BuildingServices::WindowsPowerOff();
    m_model.IllumColor2 = lit ? BuildingServices::LightsPowerOn() : BuildingServices::LightsPowerOff();
    // The lit case needs no counterpart, since ResetModelSettings has already put the neutral tint
    // back this frame.
    if (!lit) {
        m_model.TintColor_I = kDarkIlluminatedTint;
        m_model.TintColor_I_T = kDarkIlluminatedTint;
    }
}

void Building::ApplyDisasterLook() {
    m_model.SunEnabled = true;
    m_model.OutlineIndex = BuildingModel::OutlineIndexNone;
    // Keeps the pulse between 0.2 and 1.0, so some red remains at the lowest point; a wave value
    // of 0.5 gives 0.2 + 0.4 = 0.6.
    const float pulse = 0.2f + 0.8f * TriangleWave(platform::Time::ScaledTime());
    m_model.IllumColor1 = Blend(BuildingServices::WindowsPowerOff(), kRed, pulse);
    m_model.IllumColor2 = Blend(BuildingServices::LightsPowerOff(), kRed, pulse);
    const platform::Color red{1.0f, 0.0f, 0.0f, pulse};
    m_model.TintColor_I = red;
    m_model.TintColor_I_T = red;
}

void Building::StepCardBuilding() {
    // Toggles every 0.05 seconds while the building is being pre-selected: a time of 0.07 is up,
    // 0.12 leaves a remainder of 0.02 and is down.
    const bool shaking = BuildingServices::PreSelectLerp(*this) > 0.0f &&
                         std::fmod(platform::Time::ScaledTime(), 0.1f) > 0.05f;
    m_model.ShakeHeight = shaking ? kShakeHeight : 0.0f;
    if (!m_quakeTimer.IsStopped()) {
        const float output = m_quakeTimer.Tick(platform::Time::DeltaTime());
        m_model.QuakeHeight =
            m_quakeMagnitude * platform::Easing::Evaluate(BuildingServices::QuakeEasing(), output);
    }
    StepProduction();
    if (IsWorkplaceBuilding) {
        StepSupercharge();
    }
    if (IsCommuteBuilding) {
        ChooseStatusIcon();
        const bool showParkingBays =
            GameContext::Instance != nullptr && GameContext::Instance->ShowParkingBays();
        CarParkDrawState state;
        state.ModelPosition = m_model.LocalPosition;
        state.ModelRotation = m_model.LocalRotation;
        state.ModelScale = m_model.LocalScale;
        state.Resting = Landed() && !IsAnimatingLiftDrop();
        state.Greybox = IsGreybox;
        state.ShowParkingBays = showParkingBays;
        m_carParks.DrawStatus(state);
    }
}

// The checks run in order of priority and the first problem found wins: a building with neither
// road nor power reports NoRoad. Edit mode, a lift or drop and an active collect suppress the icon
// altogether.
Building::StatusType Building::WantedStatus() const {
    if (BuildingServices::IsBuildingEditMode() || IsAnimatingLiftDrop() ||
        m_activeCollect != CollectType::None) {
        return StatusType::None;
    }
    if (!IsConnectedToRoad) {
        return StatusType::NoRoad;
    }
    if (!IsConnectedToCity) {
        return StatusType::NoConnection;
    }
    // Only a level of exactly zero counts as no power; a partly supplied building shows no icon.
    if (m_powerLevel == 0.0f) {
        return StatusType::NoPower;
    }
    if (m_carParks.IsUnoccupied()) {
        return StatusType::NoCitizens;
    }
    return StatusType::None;
}

void Building::ChooseStatusIcon() {
    const StatusType wanted = WantedStatus();
    // The panel is called only when the status changes, not on every frame.
    if (wanted == m_activeStatus) {
        return;
    }
    m_activeStatus = wanted;
    platform::Component* panel = m_uiInfo.Get();
    if (panel != nullptr) {
        BuildingInfoPort::Get().ShowStatus(*panel, wanted);
    }
}
