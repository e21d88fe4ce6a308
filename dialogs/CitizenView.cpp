/*
 * Reads a citizen's details through the car that carries it, and draws a value as a bar.
 * FavouriteTitle goes through CitizenOf, so a car without vehicle data and one without a citizen
 * both end in the fallback text.
 */
#include "dialogs/CitizenView.h"

#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/CitizenData.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleData.h"

#include <algorithm>

namespace CitizenView {

const CitizenData* CitizenOf(const Vehicle& vehicle) {
    const VehicleData* data = vehicle.GetVehicleData();
    return data != nullptr ? data->GetCitizenData() : nullptr;
}

std::string FavouriteTitle(const Vehicle& vehicle, const std::string& none) {
    const CitizenData* citizen = CitizenOf(vehicle);
    // A citizen without a favourite has no building type to look up.
    if (citizen == nullptr || citizen->m_favouriteThing == EntityType::None ||
        BuildingDatabase::Instance == nullptr) {
        return none;
    }
    const BuildingData* building = BuildingDatabase::Instance->GetBuildingData(citizen->m_favouriteThing);
    return building != nullptr ? building->m_title : none;
}

float LikesFraction(const Vehicle& vehicle) {
    if (vehicle.LikesMax == 0) {
        return 0.0f;
    }
    // The casts make this a floating-point division: 3 of 4 gives 0.75. Nothing caps the result,
    // so 5 of 4 gives 1.25.
    return static_cast<float>(vehicle.LikesCount) / static_cast<float>(vehicle.LikesMax);
}

void SetFill(platform::Image* image, float value, float fullWidth, WidthRule rule) {
    if (image == nullptr) {
        return;
    }
    if (image->Type() == platform::ImageType::Filled) {
        image->SetFillAmount(value);
        return;
    }
    // The rule matters only here, as a filled image has already returned with the raw value. With
    // a fullWidth of 200, a value of 1.25 gives 250 unclamped and 200 clamped.
    const float width = rule == WidthRule::Clamped ? std::clamp(value, 0.0f, 1.0f) : value;
    if (auto* rect = image->GetComponent<platform::RectTransform>()) {
        rect->SetSizeDelta(platform::Vector2(width * fullWidth, rect->SizeDelta().y));
    }
}

} // namespace CitizenView
