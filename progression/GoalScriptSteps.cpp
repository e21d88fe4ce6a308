/*
 * Carries out the action steps of a goal script and answers its state waits, through the game's
 * singletons and the screen, HUD and advisor ports. RunAction and StateHolds each switch on the
 * step's type, and many cases read step.x as a flag, a percent, a threshold or an id. Nothing is
 * remembered here between calls: a wait is judged by the state found at that moment. Singletons
 * are tested for null before use, so an action skips the part whose object is absent, and the
 * building, commute and resource waits stay unmet without theirs.
 */
#include "progression/GoalScriptSteps.h"

#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "buildings/Resource.h"
#include "core/Entity.h"
#include "core/GameContext.h"
#include "map/Map.h"
#include "platform/math/Vector3.h"
#include "progression/GoalAdvisorPort.h"
#include "progression/GoalHudPort.h"
#include "progression/GoalScreensPort.h"
#include "progression/HudPort.h"
#include "render/CameraController.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/Vehicle.h"

namespace GoalScriptSteps {

namespace {

const platform::Vector3 kCameraMove1Target{-1.6f, 0.0f, 10.3f};
constexpr float kCameraMove1Seconds = 5.0f;
constexpr int kHomePowerLevel = 100;

bool OnScreen(GoalScreen screen) {
    return GoalScreensPort::Get().IsOnScreen(screen);
}

// The conditional yields the flag itself, not a copy, so the assignment at its end writes into
// Resource. Types other than power and food land on roads, so callers pass only the three infinite
// types.
void SetInfinite(GoalActionType type, bool on) {
    if (Resource::Instance == nullptr) {
        return;
    }
    Resource& resource = *Resource::Instance;
    (type == GoalActionType::InfinitePower  ? resource.InfinitePower
     : type == GoalActionType::InfiniteFood ? resource.InfiniteFood
                                            : resource.InfiniteRoads) = on;
}

void EnableCommuteTimer(bool enabled) {
    if (CommuteManager::Instance != nullptr) {
        CommuteManager::Instance->EnableCommuteTimer(enabled);
    }
}

void SetStatusUIDisabled(bool disabled) {
    if (BuildingPlacement::Instance != nullptr) {
        BuildingPlacement::Instance->DisableStatusUI = disabled;
    }
}

// The two halves do not depend on each other: without a commute manager the vehicles are still
// sent off. The number is cast unchecked, so the script must give a valid WRPType value.
void StartCommute(int target) {
    if (CommuteManager::Instance != nullptr) {
        CommuteManager::Instance->SetCommuteTarget(static_cast<WRPType>(target));
    }
    if (Map::Instance != nullptr) {
        Map::Instance->StartPathAllCommuteVehicles();
    }
}

void CameraMove1() {
    CameraController* camera = CameraController::Instance;
    if (camera == nullptr) {
        return;
    }
    const float distance = (camera->m_lookDistanceMin + camera->m_lookDistanceMax) * 0.5f;
    camera->LookAtKeepingGate(kCameraMove1Target, distance, kCameraMove1Seconds);
}

// The stock becomes 100 (or the storage when smaller) through an addition, which the goals see like any.
void SetHomePowerLevel() {
    if (Resource::Instance == nullptr) {
        return;
    }
    Resource& resource = *Resource::Instance;
    // Emptying the stock first makes the addition start from zero: with a stock of 40, adding 100
    // on top would aim at 140 instead.
    resource.Remove(ResourceType::Power, resource.GetLevel(ResourceType::Power), platform::Vector3{});
    resource.DirectAdd(ResourceType::Power, kHomePowerLevel, true);
}

void SetArrivalsMode(SpawnerCitizenVehicles::SpawnMode mode) {
    if (SpawnerCitizenVehicles::Instance != nullptr) {
        SpawnerCitizenVehicles::Instance->m_spawnMode = mode;
    }
}

// Recreation is served by the default branch, so a new building wait needs a case of its own here
// or it would watch for Recreation2.
EntityType TutorialBuildingType(GoalActionType type) {
    switch (type) {
    case GoalActionType::WaitForTutorialBuilding_House:
        return EntityType::House1;
    case GoalActionType::WaitForTutorialBuilding_WorkplaceRoads:
        return EntityType::WorkplaceRoad1;
    case GoalActionType::WaitForTutorialBuilding_WorkplacePower:
        return EntityType::WorkplacePower1;
    case GoalActionType::WaitForTutorialBuilding_WorkplaceFood:
        return EntityType::WorkplaceFood1;
    default:
        return EntityType::Recreation2;
    }
}

bool TutorialBuildingReady(GoalActionType type) {
    if (Map::Instance == nullptr) {
        return false;
    }
    // Only the front entry counts: a second building that has landed and is connected does not
    // meet the wait while the first one has not.
    const auto& buildings = Map::Instance->GetBuildings(TutorialBuildingType(type));
    if (buildings.empty()) {
        return false;
    }
    const Building* first = buildings.front().Get();
    return first != nullptr && first->Landed() && first->IsConnectedToCity;
}

// Lets one vehicle, the map's first commuter, stand for the whole commute; the wait type picks
// which of its three buildings it must have reached.
bool FirstCommuterParked(GoalActionType type) {
    const Vehicle* vehicle = Map::Instance != nullptr ? Map::Instance->GetFirstCommuteVehicle() : nullptr;
    if (vehicle == nullptr) {
        return false;
    }
    const Building* building = type == GoalActionType::WaitForCommuteToWork ? vehicle->m_buildingWork.Get()
                               : type == GoalActionType::WaitForCommuteToLeisure
                                   ? vehicle->m_buildingPlay.Get()
                                   : vehicle->m_buildingRest.Get();
    // The vehicle must be parked at its own building, not just anywhere. The null test matters:
    // with no building assigned, a null from ParkedAtBuilding would otherwise compare equal and
    // end the wait.
    return building != nullptr && vehicle->ParkedAtBuilding() == building;
}

bool ResourceFull(GoalActionType type) {
    if (Resource::Instance == nullptr) {
        return false;
    }
    const Resource& r = *Resource::Instance;
    // Full means at or above the storage, so a level of 50 with storage for 50 passes, and so does
    // 0 with no storage.
    switch (type) {
    case GoalActionType::WaitForResourceFull_Power:
        return r.LevelPower() >= r.StoragePower();
    case GoalActionType::WaitForResourceFull_Food:
        return r.LevelFood() >= r.StorageFood();
    default:
        return r.LevelRoads() >= r.StorageRoads();
    }
}

// The status dialog is up for a building that passes the test.
bool StatusShowsBuilding(bool (*test)(const Building&)) {
    if (!OnScreen(GoalScreen::BuildingStatus) || BuildingPlacement::Instance == nullptr) {
        return false;
    }
    const Building* selected = BuildingPlacement::Instance->SelectedBuildingForStatus();
    return selected != nullptr && test(*selected);
}

bool IsPowerBuilding(const Building& building) {
    return building.m_buildingData != nullptr &&
           building.m_buildingData->m_resourceType == ResourceType::Power;
}

bool IsHouse(const Building& building) {
    return Entity::IsHouseBuilding(building.m_entityType);
}

} // namespace

// Overwrites whatever the previous script left in the shop type, commute timer, infinite flags,
// helping hand, automatic deliveries and arrivals. The HUD mode and the building status flag are
// not among them, so a script that depends on those sets them by its own steps. RunAction has no
// step that turns automatic deliveries back on.
void ApplyTutorialStartState() {
    if (GameContext::Instance != nullptr) {
        GameContext::Instance->SetShopType(ShopType::Normal);
    }
    EnableCommuteTimer(true);
    for (GoalActionType type :
         {GoalActionType::InfinitePower, GoalActionType::InfiniteFood, GoalActionType::InfiniteRoads}) {
        SetInfinite(type, false);
    }
    GoalHudPort::Get().SetHelpingHandMode(0);
    if (SpawnerAutoDeliveries::Instance != nullptr) {
        SpawnerAutoDeliveries::Instance->SpawningEnabled = false;
    }
    // Brings the first citizen while the city is empty; a later step asks for more.
    SetArrivalsMode(SpawnerCitizenVehicles::SpawnMode::Tutorial1stCar);
}

// Types without a case, the waits among them, do nothing, so a new action type needs its case here
// to have an effect.
void RunAction(const GoalAction& step) {
    switch (step.type) {
    case GoalActionType::HUDMode:
        HudPort::Get().SetHUDMode(step.x, false);
        break;
    case GoalActionType::InfinitePower:
    case GoalActionType::InfiniteFood:
    case GoalActionType::InfiniteRoads:
        SetInfinite(step.type, step.x > 0);
        break;
    case GoalActionType::TutorialMoreCitizens:
        SetArrivalsMode(SpawnerCitizenVehicles::SpawnMode::TutorialMoreCars);
        break;
    case GoalActionType::CommuteTimer:
        EnableCommuteTimer(step.x > 0);
        break;
    case GoalActionType::StartCommute:
        StartCommute(step.x);
        break;
    case GoalActionType::CameraMove1:
        CameraMove1();
        break;
    case GoalActionType::ShopType:
        if (GameContext::Instance != nullptr) {
            GameContext::Instance->SetShopType(static_cast<::ShopType>(step.x));
        }
        break;
    case GoalActionType::AutoFillResources:
        if (Resource::Instance != nullptr) {
            // The number is a percent: 50 becomes 0.5. The cast comes before the division, as
            // whole-number division would turn 50 into 0.
            Resource::Instance->AutoFill(static_cast<float>(step.x) / 100.0f);
        }
        break;
    case GoalActionType::HelpingHand:
        GoalHudPort::Get().SetHelpingHandMode(step.x);
        break;
    case GoalActionType::DisableBuildingStatusUI:
    case GoalActionType::EnableBuildingStatusUI:
        SetStatusUIDisabled(step.type == GoalActionType::DisableBuildingStatusUI);
        break;
    case GoalActionType::SetHomePowerLevel:
        SetHomePowerLevel();
        break;
    case GoalActionType::AdvisorMessage:
        GoalAdvisorPort::Get().QueueTutorialMessage(step.x);
        break;
    case GoalActionType::CloseAdvisor:
        GoalAdvisorPort::Get().ClearAll();
        break;
    default:
        break;
    }
}

// Waits ask for a state, not for an event, so one that already holds is met at the first asking:
// WaitForShopClose passes at once if the shop was never opened. An unlisted type gives false each
// time, so a wait without a case here never ends through this function.
bool StateHolds(const GoalAction& step) {
    switch (step.type) {
    case GoalActionType::WaitForTutorialBuilding_House:
    case GoalActionType::WaitForTutorialBuilding_WorkplaceRoads:
    case GoalActionType::WaitForTutorialBuilding_WorkplacePower:
    case GoalActionType::WaitForTutorialBuilding_WorkplaceFood:
    case GoalActionType::WaitForTutorialBuilding_Recreation:
        return TutorialBuildingReady(step.type);
    case GoalActionType::WaitForCarCount:
        // Reaching or passing the number counts, so a wait for 5 is met at 7 even if 5 itself was
        // never seen.
        return CityPopulation() >= step.x;
    case GoalActionType::WaitForCommuteToWork:
    case GoalActionType::WaitForCommuteToLeisure:
    case GoalActionType::WaitForCommuteToHouse:
        return FirstCommuterParked(step.type);
    case GoalActionType::WaitForHappinessLevel:
        return GoalHudPort::Get().OverallHappinessPercent() >= step.x;
    case GoalActionType::WaitForResourceFull_Power:
    case GoalActionType::WaitForResourceFull_Food:
    case GoalActionType::WaitForResourceFull_Roads:
        return ResourceFull(step.type);
    case GoalActionType::WaitForShopClose:
        return !OnScreen(GoalScreen::Shop);
    case GoalActionType::WaitForShopOpen:
        return OnScreen(GoalScreen::Shop);
    case GoalActionType::WaitForShopCategory:
        // The tab is asked for only while the shop is up, so one remembered from an earlier visit
        // cannot meet the wait.
        return OnScreen(GoalScreen::Shop) && GoalScreensPort::Get().ShopOpenTab() == step.x;
    case GoalActionType::WaitForOpenRoadsUI:
        return OnScreen(GoalScreen::RoadPlacementHud);
    case GoalActionType::WaitForOpenDeliveryUI:
        return OnScreen(GoalScreen::Deliveries);
    case GoalActionType::WaitForCloseDeliveryUI:
        return !OnScreen(GoalScreen::Deliveries);
    case GoalActionType::WaitForPowerBuildingStatus:
        return StatusShowsBuilding(IsPowerBuilding);
    case GoalActionType::WaitForHouseBuildingStatus:
        return StatusShowsBuilding(IsHouse);
    case GoalActionType::WaitForVariantDialogOpen:
        // Met by the building status dialog for whichever building, unlike the two waits above,
        // which also test the building.
        return OnScreen(GoalScreen::BuildingStatus);
    case GoalActionType::WaitForGoalDialogOpen:
        return OnScreen(GoalScreen::GoalDescription);
    case GoalActionType::WaitForOpenCardRevealUI:
        return OnScreen(GoalScreen::CardReveal);
    default:
        return false;
    }
}

int CityPopulation() {
    return Map::Instance != nullptr ? Map::Instance->GetCityPopulation() : 0;
}

// Leaves distance untouched when it returns false, so the caller must test the result before
// reading it.
bool LookDistance(float& distance) {
    if (CameraController::Instance == nullptr) {
        return false;
    }
    distance = CameraController::Instance->LookDist();
    return true;
}

bool IsOnScreenGoalDescription() {
    return OnScreen(GoalScreen::GoalDescription);
}

} // namespace GoalScriptSteps
