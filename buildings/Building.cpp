/*
 * Creates buildings, prepares them for play, converts them to and from save records and takes them
 * down again. Both ways of spawning get an object from the map, give it a spawn identifier and run
 * Init, destroying the object if Init refuses. A saved building is then moved to its tile, landed
 * at once and given its stores back. The identifier steers registration: a negative one keeps a
 * staged building out of the map's register until it leaves staging. Despawn tells listeners first
 * and destroys the object last.
 */
#include "buildings/Building.h"

#include "buildings/BuildingDatabase.h"
#include "buildings/BuildingGrid.h"
#include "buildings/BuildingInfoPort.h"
#include "buildings/BuildingPoints.h"
#include "buildings/BuildingServices.h"
#include "core/Entity.h"
#include "core/Utils.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "services/GameTime.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// Rounds instead of truncating, so a yaw of 89.99 still counts as one quarter turn and not as
// none.
int QuarterTurns(float yawDegrees) {
    return static_cast<int>(std::nearbyint(yawDegrees / 90.0f));
}

// A missing database ends like an unknown type: null comes back and Init refuses the building.
BuildingData* LookUpBuildingData(EntityType type) {
    if (BuildingDatabase::Instance == nullptr) {
        platform::Log::Error("no BuildingData for entity: " + platform::EnumToString(type));
        return nullptr;
    }
    return BuildingDatabase::Instance->GetBuildingData(type);
}

std::string ObjectName(int64_t spawnId, EntityType type) {
    return spawnId == -1 ? "STAGE " + platform::EnumToString(type)
                         : platform::Format("ID{0} {1}", spawnId, type);
}

// Leaves the seconds away in the extra-time fields for the production step to use. Coins take the
// adjusted time; resources do too, except at attractions, which take the unadjusted time. It reads
// m_buildingData, so it must follow Init.
void CreditTimeAway(Building& building) {
    if (GameTime::Instance == nullptr) {
        return;
    }
    const auto adjusted = static_cast<float>(GameTime::Instance->AdjustedSecsSinceLastPlayedCity());
    const auto unadjusted = static_cast<float>(GameTime::Instance->SecsSinceLastPlayedCity());
    const bool attraction = building.m_buildingData != nullptr &&
                            building.m_buildingData->m_resourceType == ResourceType::Attraction;
    building.m_coinProductionExtraTime = adjusted;
    building.m_resourceProductionExtraTime = attraction ? unadjusted : adjusted;
}

// A store below 0 (or not a number) would never fill again; no repair can tell what it held, so it is
// dropped.
float RestoredStore(float saved, std::string_view field, const std::string& label) {
    // Infinity is refused as well. There is no upper bound here: 12.5 passes unchanged, -3 becomes
    // 0.
    if (std::isfinite(saved) && saved >= 0.0f) {
        return saved;
    }
    platform::Log::Warning(
        platform::Format("saved {0} {1} {2} is not a store: dropped", label, field, saved));
    return 0.0f;
}

// Only reports; the clamping itself has already happened in TakeLevelRecords.
void LogClamped(std::string_view field, int saved, int used, const std::string& label,
                std::string_view what) {
    if (saved != used) {
        platform::Log::Warning(
            platform::Format("saved {0} {1} {2} is not {3}: using {4}", label, field, saved, what, used));
    }
}

} // namespace

Building* Building::Spawn(EntityType entityType, int variant, int level, bool staging) {
    Map* map = Map::Instance;
    assert(map != nullptr && "buildings need a map");
    Building* building = map->CreateBuilding(entityType, staging);
    // Set before Init, which uses the identifier for the object's name and to decide on
    // registration.
    building->m_spawnId = staging ? -1 : map->GetNextSpawnId();
    // Init refuses before it registers anything with the map, so destroying the object is enough
    // to undo the attempt.
    if (!building->Init(entityType, variant, level)) {
        platform::Destroy(building->GetGameObject());
        return nullptr;
    }
    return building;
}

Building* Building::Spawn(const Snapshot& data) {
    Map* map = Map::Instance;
    assert(map != nullptr && "buildings need a map");
    const EntityType type = Entity::GetEntityType(data.EntityType);
    Building* building = map->CreateBuilding(type, false);
    building->m_spawnId = data.SpawnId;
    building->m_extraData = data.ExtraData;
    // The rotation must be in place before Init, which derives the turned footprint from it: a 2x3
    // building saved at heading 90 occupies 3x2 tiles.
    building->GetTransform()->SetRotation(
        platform::Quaternion::Euler(0.0f, static_cast<float>(data.Heading), 0.0f));
    if (!building->Init(type, data.Variant, data.Level)) {
        platform::Destroy(building->GetGameObject());
        return nullptr;
    }
    // Init has already put the building on the fallback tile; this moves it to the saved one.
    building->Move(data.TilePos == Invalid::TilePos ? map->GetFallbackTilePos() : data.TilePos);
    // The flag covers this one call, so the landing has to be instant: a finish step running later
    // would find it cleared.
    building->m_restoring = true;
    building->SetLanded(Landing::Landed, Motion::Instant);
    building->m_restoring = false;
    const std::string label = platform::Format("building [{0}-{1}]", data.SpawnId, data.EntityType);
    LogClamped("Level", data.Level, building->m_level, label, "a level of its type");
    LogClamped("Variant", data.Variant, building->m_variant, label, "a look of its type");
    // Stores are written after the landing, so nothing the landing does to them can replace the
    // saved amounts.
    building->m_resourceProduction = RestoredStore(data.ResourceProduction, "ResourceProduction", label);
    building->m_coinProduction = RestoredStore(data.CoinProduction, "CoinProduction", label);
    CreditTimeAway(*building);
    return building;
}

// Both refusals come before any model, panel or registration exists. The later steps depend on
// order: car parks need the level record, the overlay and info panel need the type's data, and the
// functions are told last, when the building has its model, tile and border.
bool Building::Init(EntityType entityType, int variant, int level) {
    m_map = Map::Instance;
    m_entityType = entityType;
    CacheCategoryFlags(entityType);
    m_buildingData = LookUpBuildingData(entityType);
    if (m_buildingData == nullptr || !TakeLevelRecords(variant, level)) {
        return false;
    }
    InitCarParks();
    m_supercharge.Init(this);
    SuperchargeRiskOfFailure = BuildingServices::MinimumSuperchargeRisk();
    Purchased = IsCardBuilding;
    m_idealLookDist =
        BuildingServices::IdealLookDistance(m_buildingData->m_tileSizeX, m_buildingData->m_tileSizeY);
    // A fifth of the viewing distance, so larger footprints are lifted higher if they are viewed
    // from further away: 50 gives 10.
    m_liftBuildingDistance = m_idealLookDist / 5.0f;
    // SetPowerLevel refuses types that consume no power, so they get their full level here.
    if (!m_buildingData->IsPowerConsumingBuilding()) {
        m_powerLevel = 1.0f;
    }
    GetGameObject()->SetName(ObjectName(m_spawnId, entityType));
    IsGreybox = m_model.Set(*this);
    InitPoints();
    RecomputeTileSize();
    InitFootprintOverlay();
    InitInfoPanel();
    m_initialised = true;
    if (m_tilePos == Invalid::TilePos) {
        Move(m_map->GetFallbackTilePos());
    }
    SetHeightByState();
    // Staged buildings carry -1 and are skipped; 0 is a valid identifier. By now the building has
    // a tile.
    if (m_spawnId >= 0) {
        m_map->RegisterBuilding(this);
    }
    PopulateBorder();
    NotifyFunctionsInit();
    return true;
}

// The flags are independent, so one type may set several. Init calls this early because Purchased
// and the info panel read them.
void Building::CacheCategoryFlags(EntityType type) {
    IsHouseBuilding = Entity::IsHouseBuilding(type);
    IsWorkplaceBuilding = Entity::IsWorkplaceBuilding(type);
    IsWorkplacePowerBuilding = Entity::IsWorkplacePowerBuilding(type);
    IsWorkplaceFoodBuilding = Entity::IsWorkplaceFoodBuilding(type);
    IsWorkplaceRoadsBuilding = Entity::IsWorkplaceRoadsBuilding(type);
    IsRecreationBuilding = Entity::IsRecreationBuilding(type);
    IsCommuteBuilding = Entity::IsCommuteBuilding(type);
    IsProductionBuilding = Entity::IsProductionBuilding(type);
    IsCardBuilding = Entity::IsCardBuilding(type);
    IsSpecialBuilding = Entity::IsSpecialBuilding(type);
    IsParkingBuilding = Entity::IsParkingBuilding(type);
    IsExpansionZone = Entity::IsExpansionZone(type);
    IsDecoration = Entity::IsDecorationBuilding(type);
    IsService = Entity::IsServiceBuilding(type);
    IsAttraction = Entity::IsAttractionBuilding(type);
}

// Brings saved or requested values into the type's range: with levels 1 to 3, level 7 becomes 3
// and level 0 becomes 1. The empty check has to come first, as the first and last entries are read
// afterwards.
bool Building::TakeLevelRecords(int variant, int level) {
    const auto& levels = m_buildingData->BuildingLevels();
    if (levels.empty()) {
        platform::Log::Error(platform::Format("building type {0} has no levels", m_entityType));
        return false;
    }
    // The inner max keeps the upper bound at 0 for a type with no variants; std::clamp is
    // undefined when the upper bound is below the lower.
    m_variant = std::clamp(variant, 0, std::max(0, m_buildingData->m_numberOfVariants - 1));
    m_level = std::clamp(level, levels.begin()->first, levels.rbegin()->first);
    m_buildingLevel = m_buildingData->GetBuildingLevel(m_level);
    m_buildingLevelNext = m_buildingData->GetNextBuildingLevel(m_level);
    m_buildingLevelLast = levels.rbegin()->second;
    // Clamping guarantees the range only; a gap in the level numbers can still leave no record.
    return m_buildingLevel != nullptr;
}

// Without a model root m_buildingPoints stays unset, which the point methods below allow for. A
// root lacking the component gets one, filled when the model supplies points.
void Building::InitPoints() {
    platform::GameObject* root = m_model.RootObject();
    if (root == nullptr) {
        return;
    }
    BuildingPoints* points = root->GetComponent<BuildingPoints>();
    if (points == nullptr) {
        points = root->AddComponent<BuildingPoints>();
    }
    if (const std::vector<platform::Vector3>* modelPoints = m_model.Points()) {
        points->Init(*modelPoints);
    }
    m_buildingPoints = points;
}

// Needs the level record from TakeLevelRecords. The size passed is the type's own, not the turned
// m_tileSize.
bool Building::InitCarParks() {
    return m_carParks.Init(CarParkSite{this,
                                       GetTransform(),
                                       {m_buildingData->m_tileSizeX, m_buildingData->m_tileSizeY},
                                       m_buildingLevel->m_carParks});
}

void Building::InitFootprintOverlay() {
    platform::GameObject* grid = m_goGrid.Get();
    if (grid == nullptr) {
        return;
    }
    if (BuildingGrid* overlay = grid->GetComponent<BuildingGrid>()) {
        overlay->Init({m_buildingData->m_tileSizeX, m_buildingData->m_tileSizeY}, m_map->m_unitSize,
                      m_buildingLevel->m_carParks);
        m_buildingGrid = overlay;
    }
    // Hidden even when the object carries no BuildingGrid component.
    grid->SetActive(false);
}

void Building::InitInfoPanel() {
    if (BuildingInfoPort::Instance == nullptr) {
        return;
    }
    m_uiInfo =
        BuildingInfoPort::Instance->SpawnInfoPanel(*this, IsProductionBuilding, m_buildingData->m_title);
}

// A building with a real identifier is already registered, so a second call does nothing. Init
// must have run, since it sets m_map.
void Building::MoveFromStaging() {
    if (m_spawnId >= 0) {
        return;
    }
    m_spawnId = m_map->GetNextSpawnId();
    GetGameObject()->SetName(ObjectName(m_spawnId, m_entityType));
    m_map->RegisterBuilding(this);
}

void Building::Despawn() {
    // Makes a repeated call harmless: the callback is raised and the map entry removed only once.
    if (GetGameObject()->IsDestroying()) {
        return;
    }
    // Raised while the building is still whole, so listeners such as the airport's target list can
    // drop it before teardown starts.
    m_despawnCallback.Raise();
    // A drop cut short still owes its finish step: without it a first landing would be half done.
    CompleteLiftDrop();
    StopAllRoutines();
    // m_map is null until Init runs; a building that never got that far skips the map steps.
    if (m_map != nullptr) {
        SetLanded(Landing::Lifted, Motion::Instant);
    }
    if (platform::Component* panel = m_uiInfo.Get();
        panel != nullptr && BuildingInfoPort::Instance != nullptr) {
        BuildingInfoPort::Instance->DespawnInfoPanel(*panel);
    }
    m_uiInfo = nullptr;
    m_carParks.Deactivate();
    if (m_map != nullptr && m_spawnId >= 0) {
        m_map->DeregisterBuilding(this);
    }
    // Follows deregistration, so the building has left the map's register when the balance is
    // worked out.
    BuildingServices::UpdateSupplyAndDemand();
    m_model.Clear();
    platform::Destroy(GetGameObject());
}

void Building::OnDestroy() {
    m_surroundingCommuteBuildings.clear();
}

// Place and heading are those of the last landing, so a building saved while carried returns to
// where it stood. One that never landed saves the invalid tile, which Spawn replaces with the
// fallback. The heading is rounded to whole degrees: 89.9 is stored as 90.
Building::Snapshot Building::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.SpawnId = m_spawnId;
    snapshot.EntityType = platform::EnumToString(m_entityType);
    snapshot.Variant = m_variant;
    snapshot.Level = m_level;
    snapshot.ExtraData = m_extraData;
    snapshot.TilePos = m_lastTilePosOnLand;
    snapshot.Heading = static_cast<int32_t>(std::nearbyint(m_lastRotationOnLand.EulerAngles().y));
    snapshot.ResourceProduction = m_resourceProduction;
    snapshot.CoinProduction = m_coinProduction;
    return snapshot;
}

void Building::SetSelected(bool selected) {
    // The functions hear of the selection even when the mode below stays as it is.
    NotifyFunctionsSelected(selected);
    // A burning building stays burning whoever selects it; only the disaster's end clears it.
    if (m_mode == Mode::Lifted || m_mode == Mode::DisasterActive) {
        return;
    }
    m_mode = selected ? Mode::Selected : Mode::Normal;
}

// The property form of disaster mode: switching it off also clears a selection.
void Building::SetDisasterActive(bool active) {
    if (active || DisasterActive()) {
        SetDisaster(active);
        return;
    }
    // Reached only when switching off a disaster that is not running; a lifted building keeps its
    // mode.
    if (m_mode == Mode::Selected) {
        m_mode = Mode::Normal;
    }
}

platform::Vector3 Building::TileBlockCentre() const {
    return GetTransform()->Position();
}

// The zero vector stands for "no info panel", not for a place on the map.
platform::Vector3 Building::GetBubblePos() const {
    return m_uiInfo != nullptr ? TopPosition : platform::Vector3::Zero();
}

// Returns -1 when the building has no points component.
int Building::GetFreePointIndex() {
    BuildingPoints* points = m_buildingPoints.Get();
    return points != nullptr ? points->GetFreeIndex() : -1;
}

void Building::ReleasePointIndex(int index) {
    if (BuildingPoints* points = m_buildingPoints.Get()) {
        points->ReleaseIndex(index);
    }
}

// Falls back to the building's own position both without a points component and for an index that
// has no point.
platform::Vector3 Building::GetPointWorldSpace(int index) const {
    const BuildingPoints* points = m_buildingPoints.Get();
    if (points == nullptr) {
        return GetTransform()->Position();
    }
    return points->PointWorldSpace(index).value_or(GetTransform()->Position());
}

// Starts from the type's size each time, so repeated calls do not swap it back. Odd quarter turns
// exchange the sides: 2x3 becomes 3x2 at 90 or 270 and stays 2x3 at 180. Comparing with 0 also
// handles negative turns, where the remainder is -1.
void Building::RecomputeTileSize() {
    m_tileSize = {m_buildingData->m_tileSizeX, m_buildingData->m_tileSizeY};
    if (QuarterTurns(GetTransform()->EulerAngles().y) % 2 != 0) {
        m_tileSize = {m_tileSize.y, m_tileSize.x};
    }
}
