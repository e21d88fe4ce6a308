/*
 * Passes the map's requests on to the game's other subsystems and keeps no state of its own. Where
 * a subsystem is reached through an instance pointer, that pointer is tested on each call: queries
 * then fall back to a neutral value and commands do nothing. The ports and the session are reached
 * through accessors and called without such a test.
 */
#include "map/MapServices.h"

#include "buildings/BuildingPlacement.h"
#include "buildings/FadedBuildingManager.h"
#include "buildings/Resource.h"
#include "core/GameContext.h"
#include "core/Session.h"
#include "map/AssistantPort.h"
#include "map/CitizenLeavingPort.h"
#include "render/DebugGraphics.h"
#include "render/GameMaterials.h"
#include "render/OutlineCamera.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/SpawnerCitizenVehicles.h"

bool MapServices::IsSessionLoading() {
    return GameContext::Instance != nullptr && GameContext::Instance->IsLoading();
}

bool MapServices::IsLayoutTestMode() {
    return GameContext::Instance != nullptr && GameContext::Instance->LayoutTestMode();
}

bool MapServices::IsLeftSideDriving() {
    return GameContext::Instance != nullptr && GameContext::Instance->LeftSideDriving();
}

// Without the resource system the request is dropped, not kept for later.
void MapServices::UpdateSupplyAndDemand(bool force) {
    if (Resource::Instance != nullptr) {
        Resource::Instance->UpdateSupplyAndDemand(force);
    }
}

void MapServices::QueueAdvisorWarning(std::string_view message, float seconds) {
    AssistantPort::Get().QueueWarning(message, seconds);
}

void MapServices::CheckForUnoccupiedBuilding() {
    AssistantPort::Get().CheckForUnoccupiedBuilding();
}

Vehicle* MapServices::CitizenLeavingVehicle() {
    return CitizenLeavingPort::Get().GetVehicle();
}

void MapServices::MarkSavePending() {
    Session::Current().Save();
}

// Without a commute manager the answer is None, which the map then hands to each commuting vehicle
// as its path target.
WRPType MapServices::GlobalCommuteTarget() {
    return CommuteManager::Instance != nullptr ? CommuteManager::Instance->GlobalCommuteTarget()
                                               : WRPType::None;
}

// The fallback of 0 makes the city-and-queue population equal to the city population alone.
int MapServices::NumQueuedCars() {
    return SpawnerCitizenVehicles::Instance != nullptr ? SpawnerCitizenVehicles::Instance->NumQueuedCars()
                                                       : 0;
}

void MapServices::DrawGroundRectangle(platform::Vector3 low, platform::Vector3 high, platform::Color color,
                                      float width) {
    DebugGraphics::DrawGroundRectangle(low, high, color, width);
}

// The null test has to happen here, since the material setup takes a reference.
void MapServices::InitGroundMaterial(platform::Renderer* renderer) {
    if (renderer != nullptr) {
        GameMaterials::InitRendererMaterialGeneralPurpose(*renderer);
    }
}

// An outline requested before the camera exists is not remembered; the caller would have to ask
// again.
void MapServices::AddOutline(platform::Renderer* renderer, int outlineIndex) {
    if (renderer != nullptr && OutlineCamera::Instance != nullptr) {
        OutlineCamera::Instance->AddRenderer(renderer, outlineIndex);
    }
}

void MapServices::RemoveOutline(platform::Renderer* renderer) {
    if (renderer != nullptr && OutlineCamera::Instance != nullptr) {
        OutlineCamera::Instance->RemoveRenderer(renderer);
    }
}

// Add and remove share the same condition, so without a manager neither leaves anything to undo.
void MapServices::AddFadedMesh(platform::MeshFilter* meshFilter) {
    if (FadedBuildingManager::Instance != nullptr) {
        FadedBuildingManager::Instance->AddMesh(meshFilter);
    }
}

void MapServices::RemoveFadedMesh(platform::MeshFilter* meshFilter) {
    if (FadedBuildingManager::Instance != nullptr) {
        FadedBuildingManager::Instance->RemoveMesh(meshFilter);
    }
}

bool MapServices::IsTitleScreenOrIntro() {
    return Session::Current().IsTitleScreen() || Session::Current().IsGameIntro();
}

// False without a placement object, so the map then behaves as in normal play.
bool MapServices::IsBuildingEditMode() {
    return BuildingPlacement::Instance != nullptr && BuildingPlacement::Instance->IsEditMode();
}

// Reads the placement object's current setting on each call; the cubic ease-out stands in only
// while that object does not exist.
platform::Ease MapServices::QuakeEasing() {
    return BuildingPlacement::Instance != nullptr ? BuildingPlacement::Instance->m_quakeEasing
                                                  : platform::Ease::CubicEaseOut;
}

// The same for all roads and independent of any subsystem.
float MapServices::RoadDamageTime() {
    return 3.0f;
}
