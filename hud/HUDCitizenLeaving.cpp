/*
 * Follows one unhappy citizen's car at a time and counts down to its departure. Show takes the car
 * and starts the Countdown routine, which checks the car every frame but rewrites the panel only
 * when the displayed second changes. The routine ends itself through Release when the car stops
 * qualifying or its time is up, while Hide stops it from outside. m_vehicle ties these together:
 * while it is set, Show turns other cars away, and once it is empty the panel is free again.
 */
#include "hud/HUDCitizenLeaving.h"

#include "buildings/Building.h"
#include "core/AudioManager.h"
#include "core/TimeString.h"
#include "dialogs/DialogCitizenThoughts.h"
#include "hud/HUDAssistant.h"
#include "hud/HUDManager.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "render/CameraController.h"
#include "vehicles/CitizenData.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleData.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps the red, green and blue of the given colour and replaces only its alpha. The colour need
// not be the image's own: FlashBorder paints the text background with the border's.
void SetAlpha(const platform::Ref<platform::Image>& image, platform::Color color, float alpha) {
    if (platform::Image* live = image.Get()) {
        color.a = alpha;
        live->SetColor(color);
    }
}

// A missing image counts as transparent, so UpdateDetails plays no tick for a need without an
// icon.
float AlphaOf(const platform::Ref<platform::Image>& image) {
    const platform::Image* live = image.Get();
    return live != nullptr ? live->GetColor().a : 0.0f;
}

void SetActive(const platform::Ref<platform::Image>& image, bool active) {
    if (platform::Image* live = image.Get()) {
        live->GetGameObject()->SetActive(active);
    }
}

// Restarts and plays every tween on the image's object.
void PlayTick(const platform::Ref<platform::Image>& tick) {
    const platform::Image* live = tick.Get();
    if (live == nullptr) {
        return;
    }
    for (platform::TweenAnimation* tween : live->GetGameObject()->GetComponents<platform::TweenAnimation>()) {
        tween->Restart();
        tween->Play();
    }
}

} // namespace

void HUDCitizenLeaving::Awake() {
    SceneSingleton::Awake();
    if (Instance != this) {
        return;
    }
    // The countdown runs on this object, also while the HUD hides the panel.
    UiElement()->SetDeactivateOnHide(false);
    if (platform::GameObject* arrow = m_arrowObject.Get()) {
        arrow->SetActive(false);
    }
    // Both colours are read here, before FlashBorder can change them, so that RestoreFrame can
    // write them back for the next citizen.
    if (const platform::Image* border = m_border.Get()) {
        m_borderColor = border->GetColor();
    }
    if (const platform::Image* background = m_textBackground.Get()) {
        m_textBackgroundColor = background->GetColor();
    }
}

void HUDCitizenLeaving::Show(Vehicle* vehicle) {
    // The first car keeps the panel: a second one is ignored, not queued, until m_vehicle is empty
    // again.
    if (vehicle == nullptr || m_vehicle) {
        return;
    }
    ResetTicks();
    RestoreFrame();
    const HUDManager* hud = HUDManager::Instance;
    // Only the camera move, panel and advisor warning depend on the HUD mode. The countdown below
    // starts either way, and CheckResume can bring up the panel later.
    if (hud != nullptr && hud->HudShowingAll()) {
        Present(*vehicle);
    }
    // Has to be set before the routine starts, since a pass that finds no car releases the panel.
    // Clearing m_shownSeconds makes the first count differ from what is stored, so the text is
    // written even if the number matches the last citizen's.
    m_vehicle = vehicle;
    m_shownSeconds.reset();
    // m_vehicle can be empty while an older countdown still waits for its next frame; stopping it
    // keeps two routines from driving the panel.
    StopRoutine(m_countdown);
    m_countdown = StartRoutine(Countdown());
}

void HUDCitizenLeaving::Present(Vehicle& car) {
    if (CameraController* camera = CameraController::Instance) {
        camera->SetTrackingTarget(car.GetTransform(), true);
    }
    ShowUiElement(false);
    if (HUDAssistant* advisor = HUDAssistant::Instance) {
        advisor->QueueMessage(m_advisorMessage, HUDAssistant::Mode::Danger, m_advisorLength,
                              HUDAssistant::Overlay::Without, HUDAssistant::TextEntry::NewText);
    }
}

void HUDCitizenLeaving::RemoveVehicle(Vehicle* vehicle) {
    // The null test matters: with no car tracked, m_vehicle.Get() is null too and would match a
    // null argument.
    if (vehicle != nullptr && vehicle == m_vehicle.Get()) {
        Hide();
    }
}

void HUDCitizenLeaving::CheckResume() {
    const Vehicle* car = m_vehicle.Get();
    if (car == nullptr) {
        return;
    }
    ShowUiElement(false);
    // Refreshes at once, because the countdown itself does so only when the displayed second
    // changes.
    UpdateDetails(*car);
}

void HUDCitizenLeaving::Hide() {
    StopRoutine(m_countdown);
    m_countdown = {};
    Release();
}

// The part of the clean-up that Countdown can call on its own way out; stopping the routine is
// left to Hide.
void HUDCitizenLeaving::Release() {
    m_vehicle = nullptr;
    m_shownSeconds.reset();
    HideUiElement(false);
}

void HUDCitizenLeaving::OnClick() {
    Vehicle* car = m_vehicle.Get();
    if (car != nullptr && DialogCitizenThoughts::Instance != nullptr) {
        DialogCitizenThoughts::Instance->Show(car);
    }
    AudioManager::SoundPlay(AudioType::ClickButton);
}

Vehicle* HUDCitizenLeaving::GetVehicle() const {
    return m_vehicle.Get();
}

bool HUDCitizenLeaving::IsTrackingVehicle() const {
    const Vehicle* car = m_vehicle.Get();
    const CameraController* camera = CameraController::Instance;
    return car != nullptr && camera != nullptr && camera->IsTrackingTarget(car->GetTransform());
}

void HUDCitizenLeaving::Update() {
    platform::GameObject* arrow = m_arrowObject.Get();
    if (!m_vehicle || arrow == nullptr || !arrow->ActiveSelf()) {
        return;
    }
    // Asks whether the camera follows anything, not whether it follows this car, so the arrow
    // stays up while another target is tracked.
    if (CameraController::Instance == nullptr || !CameraController::Instance->HasTrackingTarget()) {
        arrow->SetActive(false);
    }
}

bool HUDCitizenLeaving::StillLeaving(Vehicle* car) {
    // A car that drives off for good (its time ran out, or it was evicted) no longer needs the panel.
    return car != nullptr && !car->IsDespawned() && car->m_driveType == Vehicle::DriveType::Commute;
}

platform::Routine HUDCitizenLeaving::Countdown() {
    for (;;) {
        Vehicle* car = m_vehicle.Get();
        if (!StillLeaving(car)) {
            Release();
            co_return;
        }
        const float leaveTime = car->GetTargetLeaveTime();
        // Reading the leave time may find a need newly met, which makes the citizen happy and hides the
        // panel before this line.
        if (m_vehicle.Get() != car) {
            co_return;
        }
        // The full leave time, buffer included, has to pass before the countdown ends here.
        if (car->m_unHappyTimer >= leaveTime) {
            Release();
            co_return;
        }
        const float left = leaveTime - car->m_unHappyTimer;
        const float buffer = car->m_unHappyLeaveBuffer;
        FlashBorder(left, buffer);
        // The buffer is held back from the number on show. With a leave time of 60, a timer at
        // 42.5 and a buffer of 10, left is 17.5 and the panel shows 8. Once left drops below 10
        // the difference turns negative, so the panel stays at 0 while the border flashes.
        const int display = std::max(static_cast<int>(std::ceil(left - buffer)), 0);
        if (m_shownSeconds != display) {
            ShowSeconds(*car, display);
        }
        co_await platform::NextFrame{};
    }
}

void HUDCitizenLeaving::ShowSeconds(Vehicle& car, int seconds) {
    m_shownSeconds = seconds;
    UpdateDetails(car);
    if (platform::Text* info = m_infoText.Get()) {
        info->SetText("is leaving in\n" + TimeString::Timer(static_cast<float>(seconds), false));
    }
    ResetTicks();
}

void HUDCitizenLeaving::FlashBorder(float left, float buffer) const {
    const platform::Image* border = m_border.Get();
    if (left >= buffer || border == nullptr) {
        return;
    }
    // PingPong rises and falls once per second of scaled time. At 0.25 s it gives 0.5 and an alpha
    // of 0.7, at 0.75 s the same on the way down; the added 0.2 keeps the frame from fading out
    // fully.
    const float alpha = platform::Mathf::PingPong(2.0f * platform::Time::ScaledTime(), 1.0f) + 0.2f;
    SetAlpha(m_border, border->GetColor(), alpha);
    SetAlpha(m_textBackground, border->GetColor(), alpha);
}

void HUDCitizenLeaving::RestoreFrame() const {
    SetAlpha(m_border, m_borderColor, m_borderColor.a);
    SetAlpha(m_textBackground, m_textBackgroundColor, m_textBackgroundColor.a);
}

void HUDCitizenLeaving::UpdateDetails(const Vehicle& car) {
    const VehicleData* data = car.GetVehicleData();
    // Without citizen data the icon and name keep what they last showed; the needs below are still
    // updated.
    if (const CitizenData* citizen = data != nullptr ? data->GetCitizenData() : nullptr) {
        if (platform::Image* icon = m_citizenIcon.Get()) {
            icon->SetSprite(citizen->m_icon);
        }
        if (platform::Text* name = m_citizenName.Get()) {
            name->SetText(citizen->m_name);
        }
    }
    const std::array<std::pair<const Need*, bool>, 3> needs = {{
        {&m_rest, car.m_buildingRest.Get() != nullptr},
        {&m_recreation, car.m_buildingPlay.Get() != nullptr},
        {&m_work, car.m_buildingWork.Get() != nullptr},
    }};
    // An icon alpha of 1 means the need was unmet at the last update, so the tick plays only on
    // the change to met. This must run before the loop below overwrites the alpha. The exact
    // comparison works because that loop writes only 0 or 1.
    for (const auto& [need, met] : needs) {
        if (met && AlphaOf(need->m_icon) == 1.0f) {
            PlayTick(need->m_tick);
        }
    }
    for (const auto& [need, met] : needs) {
        if (platform::Image* icon = need->m_icon.Get()) {
            SetAlpha(need->m_icon, icon->GetColor(), met ? 0.0f : 1.0f);
        }
        SetActive(need->m_cross, !met);
    }
}

void HUDCitizenLeaving::ResetTicks() const {
    // All three ticks take the rest tick's colour, or white if that image is missing, with alpha 0
    // so that they start out hidden.
    const platform::Image* restTick = m_rest.m_tick.Get();
    const platform::Color color = restTick != nullptr ? restTick->GetColor() : platform::Color::White();
    for (const Need* need : {&m_rest, &m_work, &m_recreation}) {
        SetAlpha(need->m_tick, color, 0.0f);
    }
}
