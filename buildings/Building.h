#pragma once

#include "buildings/BuildingCarParks.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingModel.h"
#include "buildings/BuildingModes.h"
#include "buildings/BuildingRecord.h"
#include "buildings/BuildingSupercharge.h"
#include "core/Edge.h"
#include "core/EntityType.h"
#include "core/Invalid.h"
#include "core/Motion.h"
#include "core/PasrTimer.h"
#include "core/Vector2i.h"
#include "map/Road.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/storage/JsonRecord.h"
#include "platform/tween/Ease.h"
#include "render/ClippableBuilding.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class BuildingGrid;
class BuildingPoints;
class Map;
class Vehicle;

namespace platform {
class GameObject;
}

// A placed building: identity, place on the tile grid, mode, production stores, power and connection. It
// owns its model, car parks and info panel; landing, lifting and moving are in BuildingLanding.cpp, the
// per-frame look in BuildingRenderState.cpp and the border queries in BuildingBorders.cpp.
class Building : public platform::Component, public ClippableBuilding {
public:
    enum class Mode : int32_t {
        Normal = 0,
        Lifted = 1,
        Selected = 2,
        DisasterActive = 3,
    };

    enum class StatusType : int32_t {
        None = 0,
        NoRoad = 1,
        NoConnection = 2,
        NoPower = 3,
        NoCitizens = 4,
    };

    enum class CollectType : int32_t {
        None = 0,
        Resources = 1,
        Coins = 2,
    };

    using Snapshot = BuildingRecord;

    // A new building; a staged one has spawn identifier -1 and is not registered until MoveFromStaging.
    static Building* Spawn(EntityType entityType, int variant, int level, bool staging);
    // A building from the save file, landed at its saved tile (the fallback tile when it never landed).
    static Building* Spawn(const Snapshot& data);

    // False when the building table has no record of the type.
    bool Init(EntityType entityType, int variant, int level);
    void MoveFromStaging();
    void Despawn();
    Snapshot TakeSnapshot() const;
    void ApplyModelSettings() { m_model.ApplySettings(); }
    void ClipForThisFrame() override;

    // Landing, lifting and moving.
    void SetLanded(Landing landing, Motion motion);
    // Puts the footprint's lowest corner on the tile (lifted or landed) and runs the footprint test.
    void Move(Vector2i tilePos);
    // To the tile under a world position; a template so that a braced tile `Move({x, y})` stays a tile.
    template <typename V>
    requires std::same_as<V, platform::Vector3>
    void Move(V worldPos) { MoveToWorldPos(worldPos); }
    void Rotate90(int count);
    void MoveToOldLocation();
    // False (and the fallback tile) when no place in the play grid fits.
    bool MoveToVacant();
    void CheckLandable();
    // Whether IsConnectedToCity changed.
    bool UpdateConnectionStatus();
    void UpdateCommuteTargetStatus();
    // Whether roads were removed.
    bool DoRoadCleanUp(RoadCleanUp cleanUp);
    void SetHeightByState();
    void TriggerQuake(float startDelay, float duration, float magnitude);
    bool IsAnimatingLiftDrop() const;
    // Ends a running lift or drop at once with its finish step, so nothing is left half landed when the
    // building or its session goes away.
    void CompleteLiftDrop();
    // Whether the player holds the cards and coins that the first landing costs.
    bool CanAffordFirstLanding() const;

    // Mode changes from selection and disasters; ignored while lifted.
    void OnSelected() { SetSelected(true); }
    void OnDeselected() { SetSelected(false); }
    void SetSelected(bool selected);
    void SetDisasterActive(bool active);

    // Production and collection.
    // Collects what the collect icon offers; false when none is shown.
    bool OnCollect();
    void OnCollectCoins();
    void OnCollectResources();
    // Grants the current level's build rewards, replacing whatever the stores held.
    void CollectOnBuild();
    // The squash bounce when a citizen reaches the building.
    void OnCitizenArrived();

    // Upgrade, variants, power and disasters.
    // Raises the level by one; false (and nothing changes) at the last level.
    bool Upgrade();
    // ceil(level x per level), times ceil(rarity x per rarity) above the common rarity.
    int UpgradeFireworksCount() const;
    // Clamped to the level's looks.
    void ChangeVariant(int newVariant);
    // The light state for this frame.
    bool UpdatePowerState();
    void SetDisaster(bool active);

    // Supercharge.
    BuildingSupercharge& Supercharge() { return m_supercharge; }
    const BuildingSupercharge& Supercharge() const { return m_supercharge; }
    void OnSuperchargeTriggered();
    void OnSuperchargeComplete(bool success);

    // The extra information row of the building's functions, for the status dialog.
    std::string GetInfo1Title() const;
    std::string GetUpgradeInfo1Value() const;

    // Neighbourhood queries.
    bool AdjacentToBuilding(Vector2i tile) const;
    bool BuildingAdjacentToBuilding(const Building& other) const;
    int GetTileDistanceFromEdge(Vector2i tile) const;
    int GetTileDistanceFromBuilding(const Building& other) const;
    // Refilled on every call; held weakly, so a neighbour despawned since reads as null.
    const std::vector<platform::Ref<Building>>& GetSurroundingCommuteBuildings();

    // Citizen points and bays.
    platform::Vector3 GetBubblePos() const;
    int GetFreePointIndex();
    void ReleasePointIndex(int index);
    platform::Vector3 GetPointWorldSpace(int index) const;
    // The bay assigned to the vehicle, or null.
    const ParkingBay* GetParkingBay(const Vehicle* vehicle) const {
        return m_carParks.GetAssignedBay(vehicle);
    }

    bool Landed() const { return m_mode != Mode::Lifted; }
    bool Selected() const { return m_mode == Mode::Selected; }
    bool DisasterActive() const { return m_mode == Mode::DisasterActive; }
    bool HasLandedBefore() const { return m_lastTilePosOnLand != Invalid::TilePos; }
    bool Landable() const { return m_landable; }
    bool ReadyToCollect() const { return m_isReadyToCollectCoins || m_isReadyToCollectResources; }
    bool IsConnectedToPower() const { return IsConnectedToCity || IsAttraction || IsDecoration || IsService; }
    bool IsUnoccupied() const { return m_carParks.IsUnoccupied(); }
    float PowerLevel() const { return m_powerLevel; }
    // The share of its power requirement the economy gives the building this round (0..1); refused with an
    // error for a type that consumes no power.
    void SetPowerLevel(float newPowerLevel);
    float IdealLookDistance() const { return m_idealLookDist; }
    Vector2i TilePos() const { return m_tilePos; }
    Vector2i TileSize() const { return m_tileSize; }
    Vector2i LastTilePosOnLand() const { return m_lastTilePosOnLand; }
    platform::Vector3 TileBlockCentre() const;
    const std::vector<platform::Ref<Building>>& OverlapBuildings() const { return m_overlapBuildings; }
    const std::vector<platform::Ref<Road>>& OverlapRoads() const { return m_overlapRoads; }
    const std::vector<Vector2i>& InnerBorder() const { return m_innerBorder; }
    const std::vector<Vector2i>& OuterBorder() const { return m_outerBorder; }
    const std::vector<Vector2i>& OuterBorderNoCorners() const { return m_outerBorderNoCorners; }
    Mode GetMode() const { return m_mode; }
    StatusType ActiveStatus() const { return m_activeStatus; }
    CollectType ActiveCollect() const { return m_activeCollect; }
    BuildingModel& Model() { return m_model; }
    const BuildingModel& Model() const { return m_model; }
    const PasrTimer& QuakeTimer() const { return m_quakeTimer; }
    float QuakeMagnitude() const { return m_quakeMagnitude; }
    float LiftBuildingDistance() const { return m_liftBuildingDistance; }
    platform::Component* InfoPanel() const { return m_uiInfo.Get(); }
    platform::GameObject* GridObject() const { return m_goGrid.Get(); }

    int64_t m_spawnId = 0;
    EntityType m_entityType = EntityType::None;
    int32_t m_variant = 0;
    int32_t m_level = 1;
    int32_t m_extraData = -1;
    float m_fireworksPerUpgradeLvl = 1.5f;
    float m_fireworksPerRarity = 1.5f;
    // The footprint overlay object; hidden after initialisation, shown while a card building is lifted.
    platform::Ref<platform::GameObject> m_goGrid;
    std::string m_prefUICollect;
    BuildingData* m_buildingData = nullptr;
    BuildingLevel* m_buildingLevel = nullptr;
    BuildingLevel* m_buildingLevelNext = nullptr;
    BuildingLevel* m_buildingLevelLast = nullptr;
    BuildingCarParks m_carParks;
    std::string m_superchargeSuccessText = "Good job!";
    std::string m_superchargeFailedText = "EVERYTHING IS ON FIRE!!!!";
    float m_superchargeFeedbackTime = 9.0f;
    platform::Event<> m_upgradeCallback;
    platform::Event<> m_despawnCallback;
    bool m_isReadyToCollectResources = false;
    bool m_isReadyToCollectCoins = false;
    float m_resourceProduction = 0.0f;
    float m_coinProduction = 0.0f;
    float m_resourceProductionExtraTime = 0.0f;
    float m_coinProductionExtraTime = 0.0f;
    float m_lightToggleTime = 0.0f;
    bool m_lightState = false;
    float m_flickerLightsTime = 0.0f;
    float m_liftDuration = 1.3f;
    float m_dropDuration = 0.9f;
    float m_dropQuakeTime = 0.29999998f;
    platform::Ease m_dropEasing = platform::Ease::BounceEaseOut;

    bool IsGreybox = false;
    bool IsHouseBuilding = false;
    bool IsWorkplaceBuilding = false;
    bool IsWorkplacePowerBuilding = false;
    bool IsWorkplaceFoodBuilding = false;
    bool IsWorkplaceRoadsBuilding = false;
    bool IsRecreationBuilding = false;
    bool IsCommuteBuilding = false;
    bool IsProductionBuilding = false;
    bool IsCardBuilding = false;
    bool IsSpecialBuilding = false;
    bool IsParkingBuilding = false;
    bool IsExpansionZone = false;
    bool IsDecoration = false;
    bool IsService = false;
    bool IsAttraction = false;
    bool IsConnectedToRoad = false;
    bool IsConnectedToCity = false;
    platform::Vector3 TopPosition = platform::Vector3::Zero();
    bool HideForRoadPlacement = false;
    // The outline channel shown while the building is neither selected nor lifted (a highlighted zone).
    int HighlightOutline = BuildingModel::OutlineIndexNone;
    float SuperchargeRiskOfFailure = 0.0f;
    bool Purchased = false;
    bool IsValidCommuteTarget = false;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    friend struct BuildingTestAccess;

    void MoveToWorldPos(platform::Vector3 worldPos);
    void CacheCategoryFlags(EntityType entityType);
    bool TakeLevelRecords(int variant, int level);
    void InitPoints();
    void InitInfoPanel();
    void RecomputeTileSize();
    void PopulateBorder();

    // Landing steps.
    void OnStartedLiftDrop();
    void LiftCleanUpRoads();
    void OnFinishedLiftDrop(Vector2i lastTilePosOnLand);
    // False, with nothing taken, when the wallet or the card inventory falls short.
    bool ChargeFirstLanding();
    bool IsLoading() const;
    void OnCardBuildingFirstLanded();
    bool DespawnRoadsUnderFootprint();
    void FinishCommuteLanding(bool layoutChanged);
    platform::Routine LiftDropRoutine(bool lifting, Vector2i lastTilePosOnLand);
    void StepLiftDrop(platform::Vector3 start, platform::Vector3 end, platform::Ease ease, float progress);
    void ShakeNeighbourhood();
    void UpdateTopPosition();

    // From the current level, at creation and at upgrades; true when bays were added.
    bool InitCarParks();
    // Builds the overlay for the unturned footprint and hides it until the building is picked up.
    void InitFootprintOverlay();

    // Production (BuildingProduction.cpp) and the supercharge and function steps (BuildingFunctions.cpp).
    void StepProduction();
    // Adds a frame (and any time-away credit) to one store; full at the capacity.
    static void FillStore(float& store, bool& ready, float& extraTime, int capacity, float dt, float rate);
    CollectType WantedCollect() const;
    // Applies only a change to the info panel.
    void SetCollectIcon(CollectType collect);
    void ShowCollectText(std::string_view richText);
    platform::Routine BounceRoutine(float time, float scale);
    platform::Routine UpgradeFireworks(int count);
    void StepSupercharge();
    void NotifyFunctionsInit();
    void NotifyFunctionsLanded(bool landed);
    void NotifyFunctionsSelected(bool selected);
    void NotifyFunctionsUpgrade(int level);

    // Per-frame look.
    void ResetModelSettings();
    bool ApplyModeLook();
    void ApplyPoweredLook(bool powered);
    void ApplyDisasterLook();
    void NoteFadedMove();
    void StepCardBuilding();
    void ChooseStatusIcon();
    StatusType WantedStatus() const;

    platform::Ref<platform::Component> m_uiInfo;
    CollectType m_activeCollect = CollectType::None;
    StatusType m_activeStatus = StatusType::None;
    Vector2i m_tilePos = Invalid::TilePos;
    Vector2i m_tileSize = Vector2i::zero;
    bool m_landable = false;
    std::vector<platform::Ref<Building>> m_overlapBuildings;
    std::vector<platform::Ref<Road>> m_overlapRoads;
    Vector2i m_lastTilePosOnLand = Invalid::TilePos;
    platform::Quaternion m_lastRotationOnLand = platform::Quaternion::Identity();
    Map* m_map = nullptr;
    float m_powerLevel = 0.0f;
    BuildingModel m_model;
    // Where the faded mesh last saw this building (it is merged in world space).
    platform::Vector3 m_fadedPosition = platform::Vector3::Zero();
    platform::Quaternion m_fadedRotation = platform::Quaternion::Identity();
    platform::Ref<BuildingPoints> m_buildingPoints;
    platform::Ref<BuildingGrid> m_buildingGrid;
    platform::RoutineHandle m_bounceCoroutine;
    BuildingSupercharge m_supercharge;
    std::vector<Vector2i> m_innerBorder;
    std::vector<Vector2i> m_outerBorder;
    std::vector<Vector2i> m_outerBorderNoCorners;
    PasrTimer m_quakeTimer;
    float m_quakeMagnitude = 0.0f;
    float m_idealLookDist = 0.0f;
    float m_liftBuildingDistance = 0.0f;
    Mode m_mode = Mode::Lifted;
    std::vector<platform::Ref<Building>> m_surroundingCommuteBuildings;
    std::vector<Vector2i> m_searchTilePos;
    platform::RoutineHandle m_liftDropCoroutine;
    // The finish step still owed by the running lift or drop.
    bool m_liftDropPending = false;
    Vector2i m_liftDropLastTile = Invalid::TilePos;
    bool m_initialised = false;
    // Set while a saved building is restored: its landing is replayed, never charged or relayed.
    bool m_restoring = false;
};
