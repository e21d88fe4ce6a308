#pragma once

#include "buildings/Building.h"
#include "core/EntityType.h"
#include "core/ShopType.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "render/BuildingEditPort.h"

#include <functional>
#include <string>

// Turns touches on buildings into actions: tap to collect or open the status dialog (or start the expansion
// of a zone), long press to lift for editing, drag to move, and the placement HUD's confirm, cancel, rotate
// and delete. At most one building is edited at a time (edit mode). A scene singleton.
class BuildingPlacement : public platform::Component, public BuildingEditPort {
public:
    static inline BuildingPlacement* Instance = nullptr;
    static constexpr const char* kFullRefundText = "Full Refund";
    // The pre-selection progress past which holding a finger plays the hold sound.
    static constexpr float kHoldSoundLerp = 0.2f;
    // Seconds before the reopened shop scrolls to the card that was taken out.
    static constexpr float kScrollToEntityDelay = 0.01f;
    // Seconds the camera takes to frame a building dragged out of the shop.
    static constexpr float kDragOutLookDuration = 1.0f;

    bool DisableStatusUI = false;
    platform::Ease m_quakeEasing = platform::Ease::CubicEaseOut;
    platform::Ease m_superchargeEasing = platform::Ease::QuadraticEaseOut;
    platform::Ease m_stretchEasing = platform::Ease::SineEaseInOut;
    std::string m_validlocationText = "OK to place here";
    std::string m_overlapBuildingText = "Building overlaps another building";
    std::string m_outsideAreaText = "Building is outside buildable area";
    std::string m_unreachableExpansionText = "Expand out here to unlock!";

    // Null once the building is despawned, also within the frame of its despawn.
    Building* SelectedBuildingForStatus() const { return Live(m_selectedBuildingForStatus); }
    Building* SelectedBuildingForEdit() const { return Live(m_selectedBuildingForEdit); }
    bool IsEditMode() const { return SelectedBuildingForEdit() != nullptr; }
    bool IsEditingBuilding() const override { return IsEditMode(); }
    bool IsSelectingBuilding() const { return Live(m_preSelectBuilding) != nullptr; }
    float GetPreSelectLerp(const Building* building) const;

    void TouchOn(Building* building);
    void TouchHeld(float preSelectLerp);
    void LongTouch_Edit(Building* building);
    // True when it moved the edited building (the camera then does not pan).
    bool TouchMoved(platform::Vector3 worldPos);
    void TouchOff(std::function<void()> cancelActionOverride, bool autoZoom);
    void QuickTouch_CollectOrShowStatus(Building* building, platform::Vector3 hitPoint);
    void SelectExpansion(Building* building, platform::Vector3 hitPoint);

    void SelectBuilding(Building* building);
    // Puts the edited building back; with debug only the selection and the tint are dropped.
    void DeselectBuilding(bool debug);
    void DeselectAndLandBuilding();
    // Deletes the edited building, refunding the current level's price when it was bought.
    void DeselectAndDespawnBuilding();
    void ConfirmPlacement();
    void CancelPlacement();
    void RotatePlacement();
    void DeletePlacement();
    void ScrollToEntity();
    void SpawnBuildingFromShop(EntityType entityType, bool isDragging);
    // The unload pass: an edited building goes back without animation (or away when it never landed).
    void Reset();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Building* Live(const platform::Ref<Building>& building);
    void ClearPreSelection();
    void OpenPlacementHud(Building& building);
    void SetHudTarget(Building& building, bool autoZoom, std::function<void()> cancel, bool withDelete);
    void UpdateHeaderFooter();
    std::string GetFooterText(const Building& building) const;
    void EndEdit();
    void Refund(Building& building);

    platform::Ref<Building> m_selectedBuildingForStatus;
    platform::Ref<Building> m_selectedBuildingForEdit;
    platform::Ref<Building> m_singleTouchStartBuilding;
    platform::Ref<Building> m_preSelectBuilding;
    float m_preSelectLerp = 0.0f;
    bool m_selectAudioPlayed = false;
    bool m_lastLandable = false;
    ShopType m_cachedShopType = ShopType::Normal;
    int m_cachedShopTab = 0;
    EntityType m_cachedEntityType = EntityType::None;
};
