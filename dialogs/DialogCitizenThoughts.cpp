/*
 * Binds the dialog to one vehicle and keeps it current: Show opens the dialog and Fill writes its
 * whole content, after which Update follows the camera target, the happiness and the leave
 * countdown frame by frame. m_vehicle is shared by all of these and by the outline. The camera can
 * be retargeted by other code, so a subscription reports such a change and the dialog then closes
 * itself. Hiding takes back the outline, the subscription and the dialog's own camera target, and
 * shows the default HUD again.
 */
#include "dialogs/DialogCitizenThoughts.h"

#include "buildings/Building.h"
#include "core/TimeString.h"
#include "dialogs/CitizenView.h"
#include "dialogs/UIThoughtBubble.h"
#include "hud/HUDManager.h"
#include "hud/UIController.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/CardManager.h"
#include "render/CameraController.h"
#include "render/OutlineCamera.h"
#include "services/Analytics.h"
#include "vehicles/CitizenData.h"
#include "vehicles/CitizenRarityData.h"
#include "vehicles/VehicleModel.h"

#include <algorithm>
#include <cmath>

namespace {

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

void SetShown(const platform::Ref<platform::Text>& text, bool shown) {
    if (text) {
        text->GetGameObject()->SetActive(shown);
    }
}

void ShowBubble(const platform::Ref<UIThoughtBubble>& bubble, bool met) {
    if (bubble) {
        bubble->Show(met);
    }
}

} // namespace

std::string DialogCitizenThoughts::HappinessText(float happiness) {
    // The small allowance keeps a level such as 0.29, held just below in single precision, at 29 %.
    const int percent = static_cast<int>(std::floor(happiness * 100.0f + 1e-3f));
    return "Happiness " + std::to_string(percent) + "%";
}

// Rounded up, so 0 appears only once the time is used up. With a target of 120, an unhappy timer
// of 100 and a buffer of 5.5, 14.5 seconds are left and 15 is shown. Inside the buffer the
// difference is negative and the result is held at 0.
int DialogCitizenThoughts::LeaveSeconds(Vehicle& vehicle) {
    const float left = vehicle.GetTargetLeaveTime() - vehicle.m_unHappyTimer - vehicle.m_unHappyLeaveBuffer;
    return std::max(static_cast<int>(std::ceil(left)), 0);
}

void DialogCitizenThoughts::Show(Vehicle* vehicle) {
    if (vehicle == nullptr || UIController::Instance == nullptr) {
        return;
    }
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("citizen_thoughts");
    }
    // Shown again for another citizen: the first one's outline must not stay behind.
    if (m_vehicle && m_vehicle.Get() != vehicle) {
        // SetOutline works on m_vehicle, so this has to run before Fill puts the new vehicle
        // there.
        SetOutline(VehicleModel::OutlineIndexNone);
    }
    UIController::Instance->OpenDialog(MenuName(), false);
    Fill(*vehicle);
}

void DialogCitizenThoughts::Fill(Vehicle& vehicle) {
    SetShown(m_leavingtext, false);
    // LeaveSeconds never returns a negative number, so -1 differs from any real value and the
    // first countdown text is sure to be written.
    m_lastDisplayTime = -1;
    m_leaveShown = false;
    m_vehicle = &vehicle;
    m_showsVehicle = true;
    const CitizenData* citizen = CitizenView::CitizenOf(vehicle);
    SetText(m_nameText, citizen != nullptr ? citizen->m_name : std::string());
    // Work, rest and play count as met when the citizen has a building for them; food goes by its
    // level instead. The bubbles are set here and not refreshed by Update.
    ShowBubble(m_workBubble, vehicle.m_buildingWork.Get() != nullptr);
    ShowBubble(m_restBubble, vehicle.m_buildingRest.Get() != nullptr);
    ShowBubble(m_playBubble, vehicle.m_buildingPlay.Get() != nullptr);
    ShowBubble(m_foodBubble, vehicle.FoodLevel() > 0.0f);
    m_lastCitizenHappiness = vehicle.HappinessLevel;
    SetText(m_happinessText, HappinessText(m_lastCitizenHappiness));
    CitizenView::SetFill(m_happinessFill.Get(), m_lastCitizenHappiness, m_fillWidth);

    // Forgetting the old target makes CheckTracking hand one to the camera again, even when the
    // same citizen is shown twice. The figure is looked up before that call because CheckTracking
    // prefers it over the car.
    m_trackingTarget = nullptr;
    const VehicleModel* model = vehicle.GetVehicleModel();
    m_goCitizen = model != nullptr ? model->m_goCitizen.Get() : nullptr;
    CheckTracking(vehicle);
    if (HUDManager::Instance != nullptr) {
        HUDManager::Instance->HideAll(false);
    }
    UpdateLikes(vehicle);
    SetOutline(kOutlineIndex);
    if (OutlineCamera::Instance != nullptr) {
        OutlineCamera::Instance->SetDimming(true);
    }
    if (m_citizenPortrait) {
        m_citizenPortrait->SetSprite(citizen != nullptr ? citizen->m_icon : nullptr);
    }
    ShowRarity(vehicle);
}

// A citizen without data or without a rarity pool is shown as Rarity0. Without a card manager the
// text and colour stay as they were.
void DialogCitizenThoughts::ShowRarity(const Vehicle& vehicle) {
    const CitizenData* citizen = CitizenView::CitizenOf(vehicle);
    const CitizenRarityData* pool = citizen != nullptr ? citizen->GetCitizenRarityData() : nullptr;
    const EntityRarity rarity = pool != nullptr ? pool->m_entityRarity : EntityRarity::Rarity0;
    if (const CardManager* cards = CardManager::Instance) {
        SetText(m_rarityText, cards->GetRarityName(rarity));
        if (m_titleBackground) {
            m_titleBackground->SetColor(cards->GetRarityColor(rarity));
        }
    }
}

void DialogCitizenThoughts::Update() {
    if (!IsInUse()) {
        return;
    }
    Vehicle* vehicle = m_vehicle.Get();
    if (vehicle == nullptr) {
        // The citizen's car is gone: nothing is left to follow or show.
        if (m_showsVehicle) {
            Close();
        }
        return;
    }
    CheckTracking(*vehicle);
    RefreshHappiness(*vehicle);
    UpdateLeaveTimer(*vehicle);
}

// Picks what the camera follows, in this order: the citizen's figure while it is active in the
// scene, the building the car is parked at, and otherwise the car itself. Running each frame, it
// moves the camera along as the citizen changes between them.
void DialogCitizenThoughts::CheckTracking(Vehicle& vehicle) {
    platform::Transform* target = vehicle.GetTransform();
    if (const platform::GameObject* figure = m_goCitizen.Get();
        figure != nullptr && figure->ActiveInHierarchy()) {
        target = figure->GetTransform();
    } else if (const Building* building = vehicle.ParkedAtBuilding()) {
        target = building->GetTransform();
    }
    // Asked again while the camera has not taken the target (it ignores requests during its opening zoom).
    const CameraController* camera = CameraController::Instance;
    if (target != m_trackingTarget.Get() || (camera != nullptr && !camera->HasTrackingTarget())) {
        UpdateTracking(target);
    }
}

void DialogCitizenThoughts::UpdateTracking(platform::Transform* target) {
    m_trackingTarget = target;
    // Dropped before the camera is retargeted: the dialog's own change would otherwise come back
    // through TrackingChanged and close it, for instance when the citizen's car parks at a
    // building.
    m_trackingChanged.Reset();
    CameraController* camera = CameraController::Instance;
    if (camera == nullptr) {
        return;
    }
    // Subscribed after the change, so the dialog hears only of changes made by others.
    camera->SetTrackingTarget(target, false);
    m_trackingChanged = platform::EventSubscription(camera->TrackingChanged, [this] { TrackingChanged(); });
}

// Somebody else has taken the camera. OnHideUiElement compares the camera's target with
// m_trackingTarget, so closing from here leaves the newcomer's target in place.
void DialogCitizenThoughts::TrackingChanged() {
    m_trackingChanged.Reset();
    if (!IsInUse()) {
        return;
    }
    SetOutline(VehicleModel::OutlineIndexNone);
    Close();
    if (HUDManager::Instance != nullptr) {
        HUDManager::Instance->ShowDefaultHud();
    }
}

void DialogCitizenThoughts::RefreshHappiness(const Vehicle& vehicle) {
    // An exact comparison is enough, since the stored value is a plain copy: it spares rebuilding
    // the text and the bar while the level has not moved.
    if (vehicle.HappinessLevel == m_lastCitizenHappiness) {
        return;
    }
    m_lastCitizenHappiness = vehicle.HappinessLevel;
    SetText(m_happinessText, HappinessText(m_lastCitizenHappiness));
    CitizenView::SetFill(m_happinessFill.Get(), m_lastCitizenHappiness, m_fillWidth);
}

void DialogCitizenThoughts::UpdateLeaveTimer(Vehicle& vehicle) {
    if (!vehicle.IsLeaving()) {
        if (m_leaveShown) {
            SetShown(m_leavingtext, false);
            UpdateLikes(vehicle);
        }
        return;
    }
    const int seconds = LeaveSeconds(vehicle);
    // The text is rebuilt only when the whole second changes, not in every frame of the countdown.
    if (seconds != m_lastDisplayTime) {
        m_lastDisplayTime = seconds;
        SetText(m_leavingtext, "Leaving in:\n" + TimeString::Timer(static_cast<float>(seconds), false));
    }
    SetShown(m_leavingtext, true);
    m_leaveShown = true;
}

// The bar and its label show the same progress: 3 likes of 5 read "3/5". m_likesUndiscovered is
// passed along as the wording for a favourite not yet discovered.
void DialogCitizenThoughts::UpdateLikes(const Vehicle& vehicle) {
    SetText(m_likesText, CitizenView::FavouriteTitle(vehicle, m_likesUndiscovered));
    SetText(m_barLikesText, std::to_string(vehicle.LikesCount) + "/" + std::to_string(vehicle.LikesMax));
    CitizenView::SetFill(m_likesFill.Get(), CitizenView::LikesFraction(vehicle), m_fillWidth);
}

// Does nothing when the car is gone or has no model, so callers need not check either.
void DialogCitizenThoughts::SetOutline(int index) const {
    const Vehicle* vehicle = m_vehicle.Get();
    if (VehicleModel* model = vehicle != nullptr ? vehicle->GetVehicleModel() : nullptr) {
        model->OutlineIndex = index;
    }
}

void DialogCitizenThoughts::OnClick() {
    if (IsInUse()) {
        Close();
    }
}

// Hiding does not clear m_vehicle, so the citizen can still be reached after the dialog has been
// closed.
void DialogCitizenThoughts::OnEvict() {
    OnClick();
    if (Vehicle* vehicle = m_vehicle.Get()) {
        vehicle->Evict();
        if (Analytics::Instance != nullptr) {
            Analytics::Instance->CitizenEvict();
        }
    }
}

void DialogCitizenThoughts::Close() {
    if (UIController::Instance != nullptr) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}

void DialogCitizenThoughts::OnHideUiElement() {
    m_showsVehicle = false;
    SetOutline(VehicleModel::OutlineIndexNone);
    // Ended before the target is cleared below, so that letting go of the camera does not call
    // TrackingChanged and ask for another close.
    m_trackingChanged.Reset();
    // Only the dialog's own target is let go: a target someone else set since stays with the camera.
    if (CameraController* camera = CameraController::Instance;
        camera != nullptr && camera->HasTrackingTarget() &&
        camera->IsTrackingTarget(m_trackingTarget.Get())) {
        camera->ClearTrackingTarget();
    }
    m_trackingTarget = nullptr;
    if (HUDManager::Instance != nullptr) {
        HUDManager::Instance->ShowDefaultHud();
    }
}
