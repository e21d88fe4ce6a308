#include "buildings/BuildingPlacement.h"

#include "buildings/BuildingStatusPort.h"
#include "buildings/DialogOpenerPort.h"
#include "buildings/PlacementHudPort.h"
#include "buildings/ShopPort.h"
#include "map/Map.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/scene/Transform.h"
#include "render/CameraController.h"
#include "render/GameMaterials.h"

namespace {

// The landscape tint while a building is edited, until the building tables carry their own.
constexpr platform::Color kEditTint{0.2f, 0.2f, 0.2f, 0.35f};

bool IsEditable(const Building& building) {
    return !building.IsSpecialBuilding && !building.DisasterActive();
}

void EndEditTint() {
    GameMaterials::SetLandscapeTintColor(GameMaterials::TintColorNoEffect);
}

} // namespace

void BuildingPlacement::Awake() {
    if (Instance != nullptr && Instance != this) {
        platform::Destroy(GetGameObject());
        return;
    }
    Instance = this;
    BuildingEditPort::Instance = this;
}

void BuildingPlacement::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
    BuildingEditPort::Instance = Instance;
}

float BuildingPlacement::GetPreSelectLerp(const Building* building) const {
    return building != nullptr && building == m_preSelectBuilding.Get() ? m_preSelectLerp : 0.0f;
}

void BuildingPlacement::ClearPreSelection() {
    m_preSelectBuilding = nullptr;
    m_preSelectLerp = 0.0f;
}

void BuildingPlacement::TouchOn(Building* building) {
    m_singleTouchStartBuilding = building;
    if (building == nullptr) {
        return;
    }
    m_preSelectBuilding = building;
    m_preSelectLerp = 0.0f;
    m_selectAudioPlayed = false;
}

void BuildingPlacement::TouchHeld(float preSelectLerp) {
    m_preSelectLerp = preSelectLerp;
    if (preSelectLerp > 0.2f) {
        m_selectAudioPlayed = true;
    }
}

void BuildingPlacement::LongTouch_Edit(Building* building) {
    ClearPreSelection();
    if (building == nullptr || !IsEditable(*building)) {
        return;
    }
    SelectBuilding(building);
    if (SelectedBuildingForEdit() == building) {
        OpenPlacementHud(*building);
    }
}

void BuildingPlacement::OpenPlacementHud(Building& building) {
    if (PlacementHudPort::Instance == nullptr) {
        return;
    }
    const std::string header = building.m_buildingData != nullptr ? building.m_buildingData->m_title : "";
    PlacementHudPort::Instance->Open(
        GetFooterText(building), header, [this] { CancelPlacement(); }, nullptr);
}

bool BuildingPlacement::TouchMoved(platform::Vector3 worldPos) {
    ClearPreSelection();
    Building* building = SelectedBuildingForEdit();
    if (building == nullptr || building != m_singleTouchStartBuilding.Get() || Map::Instance == nullptr) {
        return false;
    }
    building->Move(Map::Instance->WorldPosToTilePos(worldPos, building->TileSize()));
    if (PlacementHudPort::Instance != nullptr && PlacementHudPort::Instance->HasTarget()) {
        PlacementHudPort::Instance->ClearTarget();
    }
    if (building->Landable() != m_lastLandable) {
        UpdateHeaderFooter();
    }
    return true;
}

void BuildingPlacement::TouchOff(std::function<void()> cancelActionOverride, bool autoZoom) {
    Building* building = SelectedBuildingForEdit();
    if (building != nullptr && PlacementHudPort::Instance != nullptr) {
        PlacementHudPort::Callback cancel = cancelActionOverride
                                                ? std::move(cancelActionOverride)
                                                : PlacementHudPort::Callback([this] { CancelPlacement(); });
        PlacementHudPort::Callback remove;
        if (building->HasLandedBefore()) {
            remove = [this] {
                DeletePlacement();
            };
        }
        const TargetObject target(TargetObject::Kind::Building, building->GetTransform(),
                                  CameraController::GetIdealLookDistance(building->TileSize()));
        PlacementHudPort::Instance->SetTarget(
            target, autoZoom, [this] { ConfirmPlacement(); }, std::move(cancel),
            [this] { RotatePlacement(); }, std::move(remove));
        UpdateHeaderFooter();
    }
    ClearPreSelection();
}

void BuildingPlacement::UpdateHeaderFooter() {
    Building* building = SelectedBuildingForEdit();
    if (building == nullptr || PlacementHudPort::Instance == nullptr) {
        return;
    }
    PlacementHudPort::Instance->UpdateFooterText(GetFooterText(*building));
    if (building->Landable()) {
        PlacementHudPort::Instance->SetValidPlacement();
    } else {
        PlacementHudPort::Instance->SetInvalidPlacement();
    }
    m_lastLandable = building->Landable();
}

std::string BuildingPlacement::GetFooterText(const Building& building) const {
    if (building.Landable()) {
        return m_validlocationText;
    }
    if (Map::Instance != nullptr && !Map::Instance->IsInPlayGrid(building.TilePos(), building.TileSize())) {
        return m_outsideAreaText;
    }
    for (const auto& overlap : building.OverlapBuildings()) {
        if (overlap && overlap->IsExpansionZone) {
            return m_outsideAreaText;
        }
    }
    return m_overlapBuildingText;
}

void BuildingPlacement::QuickTouch_CollectOrShowStatus(Building* building, platform::Vector3 hitPoint) {
    if (building == nullptr || IsEditMode() || building->DisasterActive() || DisableStatusUI) {
        return;
    }
    ClearPreSelection();
    if (building->IsExpansionZone) {
        SelectExpansion(building, hitPoint);
        return;
    }
    if (building->IsSpecialBuilding) {
        return;
    }
    m_selectedBuildingForStatus = building;
    if (BuildingStatusPort::Instance != nullptr) {
        BuildingStatusPort::Instance->Show(building);
    }
}

void BuildingPlacement::SelectExpansion(Building* building, platform::Vector3 hitPoint) {
    if (building == nullptr) {
        return;
    }
    (void)hitPoint;
    m_selectedBuildingForStatus = building;
    if (DialogOpenerPort::Instance != nullptr) {
        DialogOpenerPort::Instance->OpenDialog("DialogExpansionZone", false);
    }
}

void BuildingPlacement::SelectBuilding(Building* building) {
    if (building == nullptr || building == SelectedBuildingForEdit()) {
        return;
    }
    DeselectBuilding(false);
    m_selectedBuildingForEdit = building;
    m_editStartTilePos = building->TilePos();
    m_editStartRotation = building->GetTransform()->Rotation();
    building->SetLanded(false, true);
    GameMaterials::SetLandscapeTintColor(kEditTint);
    if (Map::Instance != nullptr) {
        Map::Instance->ShowTileGrid();
    }
    if (PlacementHudPort::Instance != nullptr) {
        PlacementHudPort::Instance->ClearTarget();
    }
}

void BuildingPlacement::PutBack(Building& building) {
    building.GetTransform()->SetRotation(m_editStartRotation);
    building.Rotate90(0);
    building.Move(m_editStartTilePos);
    building.SetLanded(true, false);
}

void BuildingPlacement::DeselectBuilding(bool debug) {
    Building* building = SelectedBuildingForEdit();
    if (building == nullptr) {
        return;
    }
    m_selectedBuildingForEdit = nullptr;
    EndEditTint();
    if (debug) {
        return;
    }
    if (Map::Instance != nullptr) {
        Map::Instance->HideTileGrid();
    }
    if (building->HasLandedBefore()) {
        PutBack(*building);
        return;
    }
    building->Despawn();
}

void BuildingPlacement::DeselectAndLandBuilding() {
    Building* building = SelectedBuildingForEdit();
    if (building == nullptr || !building->Landable()) {
        return;
    }
    m_selectedBuildingForEdit = nullptr;
    EndEditTint();
    building->SetLanded(true, true);
    if (Map::Instance != nullptr) {
        Map::Instance->HideTileGrid();
    }
}

void BuildingPlacement::DeselectAndDespawnBuilding() {
    Building* building = SelectedBuildingForEdit();
    if (building == nullptr) {
        return;
    }
    m_selectedBuildingForEdit = nullptr;
    EndEditTint();
    if (ShopPort::Instance != nullptr && building->IsCardBuilding) {
        ShopPort::Instance->AddCards(building->m_entityType, 1);
    }
    building->Despawn();
    if (Map::Instance != nullptr) {
        Map::Instance->HideTileGrid();
    }
}

void BuildingPlacement::ConfirmPlacement() {
    DeselectAndLandBuilding();
    if (PlacementHudPort::Instance != nullptr) {
        PlacementHudPort::Instance->Close();
    }
}

void BuildingPlacement::CancelPlacement() {
    const bool fromShop = IsEditMode() && !SelectedBuildingForEdit()->HasLandedBefore();
    DeselectBuilding(false);
    if (PlacementHudPort::Instance != nullptr) {
        PlacementHudPort::Instance->Close();
    }
    if (fromShop) {
        if (ShopPort::Instance != nullptr) {
            ShopPort::Instance->ShowShop(m_cachedShopType, false);
        }
    }
}

void BuildingPlacement::RotatePlacement() {
    Building* building = SelectedBuildingForEdit();
    if (building == nullptr) {
        return;
    }
    building->Rotate90(1);
    UpdateHeaderFooter();
}

void BuildingPlacement::DeletePlacement() {
    DeselectAndDespawnBuilding();
    if (PlacementHudPort::Instance != nullptr) {
        PlacementHudPort::Instance->Close();
    }
}

void BuildingPlacement::SpawnBuildingFromShop(EntityType entityType, bool isDragging) {
    (void)isDragging;
    if (ShopPort::Instance != nullptr) {
        m_cachedShopType = ShopPort::Instance->GetShopType();
        m_cachedShopTab = ShopPort::Instance->GetOpenTab();
    }
    m_cachedEntityType = entityType;
    Building* building = Building::Spawn(entityType, 0, 1, false);
    if (building == nullptr) {
        return;
    }
    SelectBuilding(building);
    OpenPlacementHud(*building);
    TouchOff(nullptr, true);
}

void BuildingPlacement::Reset() {
    DeselectBuilding(false);
    ClearPreSelection();
    m_singleTouchStartBuilding = nullptr;
    DisableStatusUI = false;
}
