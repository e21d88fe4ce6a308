#pragma once

namespace platform {
class Transform;
}

class DialogBuildingStatus;

// The building status dialog: a panel beside the framed building (right in landscape, along the bottom in
// portrait) with its info page and its look page, and the two look-button templates.
struct BuildingStatusContent {
    static constexpr const char* kVariantCostTemplate = "VariantButtonCost";
    static constexpr const char* kVariantNoCostTemplate = "VariantButtonNoCost";
    static constexpr float kPanelWidth = 600.0f;

    static DialogBuildingStatus* Create(platform::Transform* canvas);
    static void RegisterVariantTemplates();
};
