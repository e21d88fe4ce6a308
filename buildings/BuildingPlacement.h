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

// Turns touches on buildings into actions: tap to collect or open the status dialog, long press to lift for
// editing, drag to move, and the placement HUD's confirm, cancel, rotate and delete. At most one building is
// edited at a time. A scene singleton.
class BuildingPlacement : public platform::Component, public BuildingEditPort {
public:
    static inline BuildingPlacement* Instance = nullptr;

    bool DisableStatusUI = false;
    platform::Ease m_quakeEasing = platform::Ease::CubicEaseOut;
    platform::Ease m_superchargeEasing = platform::Ease::QuadraticEaseOut;
    platform::Ease m_stretchEasing = platform::Ease::SineEaseInOut;
    std::string m_validlocationText = "OK to place here";
    std::string m_overlapBuildingText = "Building overlaps another building";
    std::string m_outsideAreaText = "Building is outside buildable area";
    std::string m_unreachableExpansionText = "Expand out here to unlock!";

    Building* SelectedBuildingForStatus() const { return m_selectedBuildingForStatus.Get(); }
    Building* SelectedBuildingForEdit() const { return m_selectedBuildingForEdit.Get(); }
    bool IsEditMode() const { return SelectedBuildingForEdit() != nullptr; }
    bool IsEditingBuilding() const override { return IsEditMode(); }
    bool IsSelectingBuilding() const { return static_cast<bool>(m_preSelectBuilding); }
    float GetPreSelectLerp(const Building* building) const;

    void TouchOn(Building* building);
    void TouchHeld(float preSelectLerp);
    void LongTouch_Edit(Building* building);
    // True when it moved the edited building.
    bool TouchMoved(platform::Vector3 worldPos);
    void TouchOff(std::function<void()> cancelActionOverride, bool autoZoom);
    void QuickTouch_CollectOrShowStatus(Building* building, platform::Vector3 hitPoint);
    void SelectExpansion(Building* building, platform::Vector3 hitPoint);

    void SelectBuilding(Building* building);
    void DeselectBuilding(bool debug);
    void DeselectAndLandBuilding();
    void DeselectAndDespawnBuilding();
    void ConfirmPlacement();
    void CancelPlacement();
    void RotatePlacement();
    void DeletePlacement();
    void SpawnBuildingFromShop(EntityType entityType, bool isDragging);
    // Puts an edited building back and clears the selection state.
    void Reset();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ClearPreSelection();
    void OpenPlacementHud(Building& building);
    void UpdateHeaderFooter();
    std::string GetFooterText(const Building& building) const;
    // Puts the edited building back where its edit began.
    void PutBack(Building& building);

    platform::Ref<Building> m_selectedBuildingForStatus;
    platform::Ref<Building> m_selectedBuildingForEdit;
    platform::Ref<Building> m_singleTouchStartBuilding;
    platform::Ref<Building> m_preSelectBuilding;
    float m_preSelectLerp = 0.0f;
    bool m_selectAudioPlayed = false;
    bool m_lastLandable = false;
    ShopType m_cachedShopType = ShopType::Normal;
    int m_cachedShopTab = -1;
    EntityType m_cachedEntityType = EntityType::None;
    Vector2i m_editStartTilePos = Invalid::TilePos;
    platform::Quaternion m_editStartRotation = platform::Quaternion::Identity();
};
