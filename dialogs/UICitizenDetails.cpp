/*
 * Fills one citizen's row from its vehicle and keeps the changing parts current. Setup writes
 * name, picture, rarity colour, favourites and the house, work and recreation ticks once, then
 * calls UpdateDetails. Update repeats only UpdateDetails on a timer, so background, happiness and
 * food follow the citizen while the rest stays as Setup left it. UpdateDetails may end in Remove,
 * which destroys the row's object, so a caller must stop using the row when it returns false.
 */
#include "dialogs/UICitizenDetails.h"

#include "buildings/Building.h"
#include "core/AudioManager.h"
#include "dialogs/CitizenView.h"
#include "dialogs/DialogCitizenThoughts.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/CardManager.h"
#include "vehicles/CitizenData.h"
#include "vehicles/CitizenRarityData.h"
#include "vehicles/Vehicle.h"

#include <cmath>

namespace {

constexpr float kRefreshInterval = 1.0f;

void ShowTick(const platform::Ref<platform::GameObject>& tick,
              const platform::Ref<platform::GameObject>& cross, bool met) {
    if (tick) {
        tick->SetActive(met);
    }
    if (cross) {
        cross->SetActive(!met);
    }
}

} // namespace

std::string UICitizenDetails::HappinessText(float happiness) {
    return std::to_string(static_cast<int>(std::nearbyint(happiness * 100.0f))) + "%";
}

void UICitizenDetails::Setup(Vehicle* vehicle) {
    m_vehicle = vehicle;
    m_hasCitizen = vehicle != nullptr;
    if (vehicle == nullptr) {
        return;
    }
    const CitizenData* citizen = CitizenView::CitizenOf(*vehicle);
    if (m_name) {
        m_name->SetText(citizen != nullptr ? citizen->m_name : std::string());
    }
    if (m_citizenImage) {
        const bool hasIcon = citizen != nullptr && citizen->m_icon != nullptr;
        m_citizenImage->SetSprite(hasIcon ? citizen->m_icon : m_backupCitizen);
    }
    ShowTick(m_houseTick, m_houseCross, vehicle->m_buildingRest.Get() != nullptr);
    ShowTick(m_workTick, m_workCross, vehicle->m_buildingWork.Get() != nullptr);
    ShowTick(m_recreationTick, m_recreationCross, vehicle->m_buildingPlay.Get() != nullptr);
    const CitizenRarityData* pool = citizen != nullptr ? citizen->GetCitizenRarityData() : nullptr;
    // A vehicle without a citizen, or a citizen without rarity data, gets the Rarity0 colour.
    if (m_rarityImage && CardManager::Instance != nullptr) {
        m_rarityImage->SetColor(CardManager::Instance->GetRarityColor(
            pool != nullptr ? pool->m_entityRarity : EntityRarity::Rarity0));
    }
    // The row may just have removed itself, in which case there is nothing left to write
    // favourites to.
    if (UpdateDetails()) {
        UpdateLikes();
    }
}

void UICitizenDetails::Update() {
    if (!m_hasCitizen) {
        return;
    }
    m_updateTimer += platform::Time::DeltaTime();
    // The timer starts at 1, so the first frame with any elapsed time refreshes. The overshoot is
    // dropped: with frames of 0.3 s the next refresh comes after 1.2 s.
    if (m_updateTimer > kRefreshInterval) {
        m_updateTimer = 0.0f;
        UpdateDetails();
    }
}

bool UICitizenDetails::UpdateDetails() {
    Vehicle* vehicle = m_vehicle.Get();
    // An evicted or departed citizen no longer lives in the city, whatever its clock says.
    if (vehicle == nullptr || vehicle->m_driveType != Vehicle::DriveType::Commute) {
        Remove();
        return false;
    }
    // With a warning time of 60 and a leave time of 100, a timer at 80 shows the leaving colour
    // and one at 101 removes the row.
    const bool warned = vehicle->m_unHappyTimer > vehicle->GetTargetWarningTime();
    if (warned && vehicle->m_unHappyTimer > vehicle->GetTargetLeaveTime()) {
        Remove();
        return false;
    }
    if (m_background) {
        m_background->SetColor(warned ? m_leavingColor : m_normalColor);
    }
    CitizenView::SetFill(m_happinessFill.Get(), vehicle->HappinessLevel, m_fillWidth,
                         CitizenView::WidthRule::Clamped);
    if (m_happinessText) {
        m_happinessText->SetText(HappinessText(vehicle->HappinessLevel));
    }
    ShowTick(m_foodTick, m_foodCross, vehicle->FoodLevel() > 0.0f);
    return true;
}

void UICitizenDetails::UpdateLikes() {
    const Vehicle* vehicle = m_vehicle.Get();
    if (vehicle == nullptr) {
        return;
    }
    if (m_likesText) {
        m_likesText->SetText(CitizenView::FavouriteTitle(*vehicle, m_likesUndiscovered) + " " +
                             std::to_string(vehicle->LikesCount) + "/" + std::to_string(vehicle->LikesMax));
    }
    CitizenView::SetFill(m_likesFill.Get(), CitizenView::LikesFraction(*vehicle), m_fillWidth);
}

// The click sound belongs to the dialog opening, so a click that opens nothing stays silent.
void UICitizenDetails::OnClick() {
    Vehicle* vehicle = m_vehicle.Get();
    if (vehicle == nullptr || DialogCitizenThoughts::Instance == nullptr) {
        return;
    }
    DialogCitizenThoughts::Instance->Show(vehicle);
    AudioManager::SoundPlay(AudioType::ClickButton);
}

void UICitizenDetails::Remove() {
    // Both fields are cleared before the destroy call, so GetVehicle gives null and a further
    // Update returns at once.
    m_vehicle = nullptr;
    m_hasCitizen = false;
    platform::Destroy(GetGameObject());
}
