/*
 * Carries one building at a time through an edit: a long press lifts it or a shop card spawns it,
 * then it is dragged and rotated, and finally landed, put back or despawned. Touch handlers and
 * HUD callbacks share the edit selection, so either can finish what the other began. TouchOn or
 * SpawnBuildingFromShop must record the touched building before TouchMoved can drag it, and
 * TouchOff then attaches the HUD's buttons. Quick taps outside edit mode lead to collection, the
 * status dialog or an expansion zone instead. Ending an edit also has to undo the landscape tint.
 */
#include "buildings/BuildingPlacement.h"

#include "buildings/BuildingDatabase.h"
#include "buildings/BuildingStatusPort.h"
#include "buildings/DialogOpenerPort.h"
#include "buildings/PlacementHudPort.h"
#include "buildings/ShopPort.h"
#include "core/AudioManager.h"
#include "core/GameContext.h"
#include "core/TouchInput.h"
#include "core/Utils.h"
#include "map/ExpansionTiers.h"
#include "map/ExpansionZones.h"
#include "map/Map.h"
#include "map/MapServices.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/scene/Transform.h"
#include "platform/text/EnumNames.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"
#include "progression/GoalManager.h"
#include "render/CameraController.h"
#include "render/GameMaterials.h"
#include "services/Analytics.h"

#include <cmath>
#include <string>

namespace {

constexpr const char* kExpansionZoneDialog = "DialogExpansionZone";
constexpr const char* kShopDialog = "UIShop";
// The building database's default, for a scene without the database.
constexpr platform::Color32 kDefaultEditTint{0, 0, 0, 170};
// The floating refund text: start offset above the footprint centre, rise per second and life.
const platform::Vector3 kRefundTextOffset{0.0f, 1.5f, 0.0f};

// Buildings in one of these states cannot be lifted: TouchHeld stays silent for them and
// LongTouch_Edit refuses them.
bool IsLockedInPlace(const Building& building) {
    return building.IsSpecialBuilding || building.DisasterActive() || building.Supercharge().InProgress();
}

// The tint is set through GameMaterials rather than on one building, so it outlasts the edit
// unless EndEditTint is called.
void SetEditTint() {
    const platform::Color32 tint = BuildingDatabase::Instance != nullptr
                                       ? BuildingDatabase::Instance->m_nonCardTintDuringEdit
                                       : kDefaultEditTint;
    GameMaterials::SetLandscapeTintColor(tint);
}

void EndEditTint() {
    GameMaterials::SetLandscapeTintColor(GameMaterials::TintColorNoEffect);
}

void HideTileGrid() {
    if (Map::Instance != nullptr) {
        Map::Instance->HideTileGrid();
    }
}

// The HUD sits behind a port that may be absent, so the HUD helpers here do nothing when there is
// none.
void HideCommandBar() {
    if (PlacementHudPort::Instance != nullptr) {
        PlacementHudPort::Instance->HideCommandBar();
    }
}

void ClosePlacementHud() {
    if (PlacementHudPort::Instance != nullptr) {
        PlacementHudPort::Instance->Close();
    }
}

void ClearHudTarget() {
    if (PlacementHudPort::Instance != nullptr) {
        PlacementHudPort::Instance->ClearTarget();
    }
}

// Empty when the building has no data, so the HUD can still open.
std::string HeaderText(const Building& building) {
    return building.m_buildingData != nullptr ? building.m_buildingData->m_title : std::string();
}

// Where the ray through the screen point meets the ground; the screen centre without a touch.
platform::Vector3 GroundPointForShopCard(bool isDragging) {
    // Half the screen size in each direction, so a 1920 by 1080 screen starts from (960, 540).
    platform::Vector2 screen(static_cast<float>(platform::Screen::Width()) * 0.5f,
                             static_cast<float>(platform::Screen::Height()) * 0.5f);
    const TouchInput* touch = GameContext::Instance != nullptr ? GameContext::Instance->Touch() : nullptr;
    // Only a drag follows the finger, and it uses the first touch. A card that was tapped keeps
    // the screen centre.
    if (isDragging && touch != nullptr && touch->TouchCount() > 0) {
        screen = touch->Data()[0].ScreenPos;
    }
    const platform::Camera* camera = GameContext::MainCamera();
    // No ray can be cast without a camera, so the building starts at the play grid's centre, or at
    // the origin when there is no map either.
    if (camera == nullptr) {
        return Map::Instance != nullptr ? Map::Instance->PlayGridCentrePos() : platform::Vector3::Zero();
    }
    return Utils::LineGroundIntersection(camera->ScreenPointToRay(screen));
}

} // namespace

void BuildingPlacement::Awake() {
    // A second instance removes itself and returns before touching the two static pointers, so the
    // first one stays registered.
    if (Instance != nullptr && Instance != this) {
        platform::Destroy(GetGameObject());
        return;
    }
    Instance = this;
    BuildingEditPort::Instance = this;
}

void BuildingPlacement::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
    // Copies whatever Release left in Instance, so the port and the singleton pointer keep naming
    // the same object.
    BuildingEditPort::Instance = Instance;
}

// The stored building refs are read through this test. An object already marked for destruction
// counts as gone, so a building despawned earlier in the frame cannot be moved, landed or refunded
// again.
Building* BuildingPlacement::Live(const platform::Ref<Building>& building) {
    Building* live = building.Get();
    return live != nullptr && !live->GetGameObject()->IsDestroying() ? live : nullptr;
}

// The null test comes first because Live also gives null when nothing is pre-selected, and a null
// argument would then match it.
float BuildingPlacement::GetPreSelectLerp(const Building* building) const {
    return building != nullptr && building == Live(m_preSelectBuilding) ? m_preSelectLerp : 0.0f;
}

void BuildingPlacement::ClearPreSelection() {
    m_preSelectBuilding = nullptr;
    m_preSelectLerp = 0.0f;
}

void BuildingPlacement::TouchOn(Building* building) {
    // Recorded even when null: a touch that starts on empty ground then makes TouchMoved return
    // false, which leaves the camera free to pan.
    m_singleTouchStartBuilding = building;
    if (building == nullptr) {
        return;
    }
    m_preSelectBuilding = building;
    m_preSelectLerp = 0.0f;
    // Re-arms the hold sound, which TouchHeld plays at most once per touch.
    m_selectAudioPlayed = false;
}

void BuildingPlacement::TouchHeld(float preSelectLerp) {
    m_preSelectLerp = preSelectLerp;
    // The threshold is exclusive: progress of exactly 0.2 is still silent, and the first value
    // above it gets through once.
    if (preSelectLerp <= kHoldSoundLerp || m_selectAudioPlayed) {
        return;
    }
    const Building* building = Live(m_preSelectBuilding);
    if (building != nullptr && !IsLockedInPlace(*building)) {
        AudioManager::SoundPlay(AudioType::HoldBuilding);
    }
    // Set for a locked or vanished building too, so the question is settled once per touch and not
    // asked again on later calls.
    m_selectAudioPlayed = true;
}

void BuildingPlacement::LongTouch_Edit(Building* building) {
    ClearPreSelection();
    if (building == nullptr || IsLockedInPlace(*building)) {
        return;
    }
    SelectBuilding(building);
    // The selection is read back instead of assumed, because a building that is being destroyed
    // reads as null and the HUD must not open without an edit behind it.
    if (SelectedBuildingForEdit() == building) {
        OpenPlacementHud(*building);
    }
}

void BuildingPlacement::OpenPlacementHud(Building& building) {
    if (PlacementHudPort::Instance == nullptr) {
        return;
    }
    // The cancel callback captures this, so the HUD may run it only while this component exists.
    PlacementHudPort::Instance->Open(
        GetFooterText(building), HeaderText(building), [this] { CancelPlacement(); }, nullptr);
}

bool BuildingPlacement::TouchMoved(platform::Vector3 worldPos) {
    // A finger that moves is no longer holding still, so the pre-selection progress is dropped
    // even when no building gets dragged.
    ClearPreSelection();
    Building* building = SelectedBuildingForEdit();
    // Only a drag that began on the edited building moves it. A drag begun elsewhere returns false
    // and leaves the edit open.
    if (building == nullptr || building != Live(m_singleTouchStartBuilding)) {
        return false;
    }
    building->Move(worldPos);
    // The HUD lets go of its target during the drag, and TouchOff sets it again at the place where
    // the finger lifts.
    if (PlacementHudPort::Instance != nullptr && PlacementHudPort::Instance->HasTarget()) {
        PlacementHudPort::Instance->ClearTarget();
    }
    // The texts are refreshed when landability flips, not on each movement. m_lastLandable holds
    // the answer they were last built for.
    if (building->Landable() != m_lastLandable) {
        UpdateHeaderFooter();
    }
    return true;
}

void BuildingPlacement::SetHudTarget(Building& building, bool autoZoom, std::function<void()> cancel,
                                     bool withDelete) {
    if (PlacementHudPort::Instance == nullptr) {
        return;
    }
    // Stays empty without withDelete, so the HUD receives no delete action.
    PlacementHudPort::Callback remove;
    if (withDelete) {
        remove = [this] {
            DeletePlacement();
        };
    }
    // The look distance is derived from the tile size, so the framing depends on the footprint of
    // the building.
    const TargetObject target(TargetObject::Kind::Building, building.GetTransform(),
                              CameraController::GetIdealLookDistance(building.TileSize()));
    PlacementHudPort::Instance->SetTarget(
        target, autoZoom, [this] { ConfirmPlacement(); }, std::move(cancel), [this] { RotatePlacement(); },
        std::move(remove));
}

void BuildingPlacement::TouchOff(std::function<void()> cancelActionOverride, bool autoZoom) {
    if (Building* building = SelectedBuildingForEdit()) {
        // A caller's cancel action replaces the default one entirely, so it has to end the edit
        // itself.
        std::function<void()> cancel = cancelActionOverride
                                           ? std::move(cancelActionOverride)
                                           : std::function<void()>([this] { CancelPlacement(); });
        // A building new from the shop was never bought, so there is nothing to delete for a refund.
        SetHudTarget(*building, autoZoom, std::move(cancel), building->HasLandedBefore());
        // Runs whether or not landability changed, so the footer matches the final position after
        // the drag.
        UpdateHeaderFooter();
    }
    ClearPreSelection();
}

void BuildingPlacement::UpdateHeaderFooter() {
    Building* building = SelectedBuildingForEdit();
    if (building == nullptr) {
        return;
    }
    // Stored before the HUD check, so the comparisons in TouchMoved and RotatePlacement stay right
    // without a HUD.
    m_lastLandable = building->Landable();
    if (PlacementHudPort::Instance == nullptr) {
        return;
    }
    PlacementHudPort::Instance->UpdateFooterText(GetFooterText(*building));
    if (building->Landable()) {
        PlacementHudPort::Instance->SetValidPlacement();
    } else {
        PlacementHudPort::Instance->SetInvalidPlacement();
    }
}

// Gives the first reason that applies: landable, off the play grid, on an expansion zone, and
// otherwise overlap. Without a map, a building that cannot land counts as outside.
std::string BuildingPlacement::GetFooterText(const Building& building) const {
    if (building.Landable()) {
        return m_validlocationText;
    }
    if (Map::Instance == nullptr || !Map::Instance->IsInPlayGrid(building.TilePos(), building.TileSize())) {
        return m_outsideAreaText;
    }
    for (const platform::Ref<Building>& overlap : building.OverlapBuildings()) {
        // An expansion zone is land not yet opened for building, so touching one reads as being
        // outside the area, even if ordinary buildings overlap as well.
        if (overlap != nullptr && overlap->IsExpansionZone) {
            return m_outsideAreaText;
        }
    }
    return m_overlapBuildingText;
}

void BuildingPlacement::QuickTouch_CollectOrShowStatus(Building* building, platform::Vector3 hitPoint) {
    // Taps are ignored during an edit, so the status dialog cannot open over a lifted building.
    if (building == nullptr || IsEditMode() || building->DisasterActive() ||
        building->Supercharge().InProgress() || DisableStatusUI) {
        return;
    }
    ClearPreSelection();
    if (building->IsExpansionZone) {
        SelectExpansion(building, hitPoint);
        return;
    }
    // The order matters: a special building stops here before OnCollect is tried, and a true
    // result means the tap was spent on collecting, so the status dialog stays shut.
    if (building->IsSpecialBuilding || building->OnCollect()) {
        return;
    }
    m_selectedBuildingForStatus = building;
    building->OnSelected();
    if (BuildingStatusPort::Instance != nullptr) {
        BuildingStatusPort::Instance->Show(building);
    }
}

// A zone has to pass two tests, adjacency first and then population. A failed test shows its hint
// at the tapped point, and only a zone that passes both opens the dialog.
void BuildingPlacement::SelectExpansion(Building* building, platform::Vector3 hitPoint) {
    if (building == nullptr) {
        return;
    }
    PlacementHudPort* hud = PlacementHudPort::Instance;
    if (!ExpansionZones::IsNextToBuildArea(*building)) {
        if (hud != nullptr) {
            hud->SetExpansionTarget(hitPoint, m_unreachableExpansionText, false);
        }
        return;
    }
    const ExpansionTiers* tiers = ExpansionTiers::Instance;
    // Without the tiers the cost is unknown, so the zone is refused with no hint.
    if (tiers == nullptr || !tiers->CanAffordPopulation(*building)) {
        if (hud != nullptr && tiers != nullptr) {
            hud->SetExpansionTarget(hitPoint, std::to_string(tiers->GetPopulationCost(*building)), true);
        }
        return;
    }
    // Set before the dialog opens, so SelectedBuildingForStatus already returns this zone by then.
    m_selectedBuildingForStatus = building;
    if (DialogOpenerPort::Instance != nullptr) {
        DialogOpenerPort::Instance->OpenDialog(kExpansionZoneDialog, false);
    }
}

void BuildingPlacement::SelectBuilding(Building* building) {
    // Selecting the building already in hand changes nothing. Going on would first put it back at
    // its old location and lose the move so far.
    if (building == nullptr || building == SelectedBuildingForEdit()) {
        return;
    }
    // The previous edit must end before the tint and grid are switched on, because ending it
    // clears the tint and can hide the grid.
    DeselectBuilding(false);
    m_selectedBuildingForEdit = building;
    AudioManager::SoundPlay(AudioType::LiftBuilding);
    building->SetLanded(Landing::Lifted, Motion::Animated);
    SetEditTint();
    if (Map::Instance != nullptr) {
        Map::Instance->ShowTileGrid();
    }
    ClearHudTarget();
}

// Drops only the selection and the tint. The tile grid, the command bar and the building's own
// state are left to the callers.
void BuildingPlacement::EndEdit() {
    m_selectedBuildingForEdit = nullptr;
    EndEditTint();
}

void BuildingPlacement::DeselectBuilding(bool debug) {
    Building* building = SelectedBuildingForEdit();
    if (!debug && building != nullptr) {
        building->OnDeselected();
        // A building that has landed before has a place to return to. One that never landed has
        // none and is removed.
        if (building->HasLandedBefore()) {
            building->MoveToOldLocation();
            DeselectAndLandBuilding();
        } else {
            DeselectAndDespawnBuilding();
        }
    }
    // Needed for the debug path and for an empty hand. After a landing or despawn it only repeats
    // what they did, without further effect.
    EndEdit();
}

void BuildingPlacement::DeselectAndLandBuilding() {
    Building* building = SelectedBuildingForEdit();
    if (building == nullptr) {
        return;
    }
    if (!building->Landable() && building->HasLandedBefore()) {
        // Dropping here would leave the building lifted with no edit to finish it: it goes back instead.
        building->MoveToOldLocation();
    }
    // Tested again because the move back may have changed the answer. A shop building over a bad
    // spot stops here and stays in hand with its edit still open.
    if (!building->Landable()) {
        return;
    }
    if (!building->HasLandedBefore() && !building->CanAffordFirstLanding()) {
        // The landing would be refused and leave the card lifted with no edit to finish it.
        DeselectAndDespawnBuilding();
        return;
    }
    // The selection is cleared before the landing, so IsEditMode is already false when SetLanded
    // runs. The local pointer keeps the building reachable.
    EndEdit();
    building->OnDeselected();
    building->SetLanded(Landing::Landed, Motion::Animated);
    AudioManager::SoundPlay(AudioType::DropBuilding);
    HideCommandBar();
    HideTileGrid();
    MapServices::MarkSavePending();
}

// Pays back coins and cards separately, each only when its price is above zero and its manager
// exists. With a level cost of 500 coins and 3 cards, both are returned. A missing level pays
// nothing, yet the text and the analytics event still follow.
void BuildingPlacement::Refund(Building& building) {
    const BuildingLevel* level = building.m_buildingData != nullptr
                                     ? building.m_buildingData->GetBuildingLevel(building.m_level)
                                     : nullptr;
    if (level != nullptr && Currency::Instance != nullptr && level->m_cost.m_priceCoins > 0) {
        Currency::Instance->WorldAddCoins(level->m_cost.m_priceCoins, building.GetTransform()->Position());
    }
    if (level != nullptr && CardManager::Instance != nullptr && level->m_cost.m_priceCards > 0) {
        CardManager::Instance->DeployCards(building.m_entityType, level->m_cost.m_priceCards);
    }
    if (PlacementHudPort::Instance != nullptr) {
        // The text takes the colour of the building's rarity, or white when the cards or the data
        // are missing.
        const platform::Color colour =
            CardManager::Instance != nullptr && building.m_buildingData != nullptr
                ? CardManager::Instance->GetRarityColor(building.m_buildingData->m_entityRarity)
                : platform::Color::White();
        PlacementHudPort::Instance->ShowFloatingText(building.TileBlockCentre() + kRefundTextOffset,
                                                     Utils::RichTextColor(kFullRefundText, colour));
    }
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->BuildingDestroy(platform::EnumToString(building.m_entityType));
    }
}

void BuildingPlacement::DeselectAndDespawnBuilding() {
    Building* building = SelectedBuildingForEdit();
    if (building == nullptr) {
        return;
    }
    // Refunding comes before Despawn because it reads the building's level, position and data. A
    // cancelled shop building has Purchased false and pays nothing.
    if (building->Purchased) {
        Refund(*building);
    }
    building->OnDeselected();
    building->Despawn();
    EndEdit();
    HideTileGrid();
    MapServices::MarkSavePending();
}

void BuildingPlacement::ConfirmPlacement() {
    DeselectAndLandBuilding();
    ClosePlacementHud();
}

void BuildingPlacement::CancelPlacement() {
    const Building* building = SelectedBuildingForEdit();
    // Read before DeselectBuilding, which clears the selection and despawns a building that never
    // landed.
    const bool fromShop = building != nullptr && !building->HasLandedBefore();
    DeselectBuilding(false);
    ClosePlacementHud();
    if (!fromShop || ShopPort::Instance == nullptr) {
        return;
    }
    ShopPort::Instance->ShowShop(m_cachedShopType, false);
    ShopPort::Instance->SetTabOnOpen(m_cachedShopTab);
    // The scroll is deferred so that it runs after the calls that reopen the shop. It uses the
    // entity type cached when the card was taken out.
    Invoke(this, &BuildingPlacement::ScrollToEntity, kScrollToEntityDelay);
}

void BuildingPlacement::ScrollToEntity() {
    if (ShopPort::Instance != nullptr) {
        ShopPort::Instance->ScrollToEntity(m_cachedEntityType, true);
    }
}

void BuildingPlacement::RotatePlacement() {
    Building* building = SelectedBuildingForEdit();
    if (building == nullptr) {
        return;
    }
    building->Rotate90(1);
    if (building->Landable() != m_lastLandable) {
        UpdateHeaderFooter();
    }
}

void BuildingPlacement::DeletePlacement() {
    // The HUD target refers to the building's transform, so it is released before the building is
    // despawned.
    ClearHudTarget();
    DeselectAndDespawnBuilding();
    ClosePlacementHud();
}

void BuildingPlacement::SpawnBuildingFromShop(EntityType entityType, bool isDragging) {
    if (ShopPort::Instance != nullptr) {
        // The shop's state is saved before its dialog closes, so CancelPlacement can reopen it at
        // the same type and tab. A negative tab index is stored as 0.
        m_cachedShopType = ShopPort::Instance->GetShopType();
        m_cachedShopTab = std::max(0, ShopPort::Instance->GetOpenTab());
    }
    m_cachedEntityType = entityType;
    if (Map::Instance == nullptr) {
        return;
    }
    const platform::Vector3 groundPoint = GroundPointForShopCard(isDragging);
    // Spawned before the previous edit is ended, so a failed spawn leaves that edit untouched.
    Building* building = Building::Spawn(entityType, 0, 1, false);
    if (building == nullptr) {
        return;
    }
    // A previous edit ends first, so at most one building is ever in hand.
    DeselectBuilding(false);
    // Shown before the first move, so the footprint test paints its tiles from the start.
    if (platform::GameObject* footprint = building->GridObject()) {
        footprint->SetActive(true);
    }
    // Three quarter turns, which gives the same facing as one quarter turn the other way.
    building->Rotate90(3);
    building->Move(groundPoint);
    // Marks the building as unpaid, so despawning it on cancel gives no refund.
    building->Purchased = false;
    if (DialogOpenerPort::Instance != nullptr) {
        DialogOpenerPort::Instance->CloseDialog(kShopDialog, false);
    }
    OpenPlacementHud(*building);
    // During a drag only the camera is framed, since TouchOff attaches the HUD buttons when the
    // finger lifts. A tapped card has no such release, so its buttons are attached at once.
    if (isDragging) {
        if (CameraController::Instance != nullptr) {
            CameraController::Instance->LookAt(CameraController::Instance->GroundLookPos(), false,
                                               CameraController::GetIdealLookDistance(building->TileSize()),
                                               kDragOutLookDuration);
        }
    } else {
        SetHudTarget(
            *building, true, [this] { CancelPlacement(); }, false);
    }
    // Set directly, because UpdateHeaderFooter works on the edit selection and this building is
    // not selected until below.
    if (!building->Landable() && PlacementHudPort::Instance != nullptr) {
        PlacementHudPort::Instance->SetInvalidPlacement();
    }
    m_lastLandable = building->Landable();
    // Makes the current finger count as having started on this building, so TouchMoved accepts the
    // rest of the same drag.
    m_singleTouchStartBuilding = building;
    m_selectedBuildingForEdit = building;
    if (isDragging && GameContext::Instance != nullptr) {
        GameContext::Instance->ForceDraggingOn();
    }
    SetEditTint();
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnCardDragOut();
    }
}

// Finishes the edit by hand instead of through DeselectBuilding, which would animate the landing,
// play the drop sound and mark a save.
void BuildingPlacement::Reset() {
    ClearPreSelection();
    DisableStatusUI = false;
    if (Building* building = SelectedBuildingForEdit()) {
        building->OnDeselected();
        if (building->HasLandedBefore()) {
            building->MoveToOldLocation();
            building->SetLanded(Landing::Landed, Motion::Instant);
        } else {
            building->Despawn();
        }
    }
    m_selectedBuildingForEdit = nullptr;
    m_singleTouchStartBuilding = nullptr;
    HideCommandBar();
    HideTileGrid();
    EndEditTint();
}
