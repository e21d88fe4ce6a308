#include "map/MapServices.h"

#include "buildings/BuildingPlacement.h"
#include "buildings/Resource.h"
#include "core/Game.h"
#include "hud/HUDAssistant.h"
#include "hud/HUDCitizenLeaving.h"
#include "render/DebugGraphics.h"
#include "render/GameMaterials.h"
#include "render/OutlineCamera.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/SpawnerCitizenVehicles.h"

bool MapServices::IsSessionLoading() {
    return Game::Instance != nullptr && Game::Instance->IsLoading();
}

bool MapServices::IsLayoutTestMode() {
    return Game::Instance != nullptr && Game::Instance->m_layoutTestMode;
}

bool MapServices::IsLeftSideDriving() {
    return Game::Instance != nullptr && Game::Instance->m_leftSideDriving;
}

void MapServices::UpdateSupplyAndDemand(bool force) {
    if (Resource::Instance != nullptr) {
        Resource::Instance->UpdateSupplyAndDemand(force);
    }
}

void MapServices::QueueAdvisorWarning(std::string_view message, float seconds) {
    if (HUDAssistant::Instance != nullptr) {
        HUDAssistant::Instance->QueueMessage(message, HUDAssistant::Mode::Warning, seconds, false, true);
    }
}

void MapServices::CheckForUnoccupiedBuilding() {
    if (HUDAssistant::Instance != nullptr) {
        HUDAssistant::Instance->CheckForUnoccupiedBuilding();
    }
}

Vehicle* MapServices::CitizenLeavingVehicle() {
    if (HUDCitizenLeaving::Instance == nullptr || !HUDCitizenLeaving::Instance->HasVehicles()) {
        return nullptr;
    }
    return HUDCitizenLeaving::Instance->GetVehicle();
}

void MapServices::MarkSavePending() {
    Game::State.Save();
}

WRPType MapServices::GlobalCommuteTarget() {
    return CommuteManager::Instance != nullptr ? CommuteManager::Instance->GlobalCommuteTarget()
                                               : WRPType::None;
}

int MapServices::NumQueuedCars() {
    return SpawnerCitizenVehicles::Instance != nullptr ? SpawnerCitizenVehicles::Instance->NumQueuedCars()
                                                       : 0;
}

void MapServices::DrawGroundRectangle(platform::Vector3 low, platform::Vector3 high, platform::Color color,
                                      float width) {
    DebugGraphics::DrawGroundRectangle(low, high, color, width);
}

void MapServices::InitGroundMaterial(platform::Renderer* renderer) {
    if (renderer != nullptr) {
        GameMaterials::InitRendererMaterialGeneralPurpose(*renderer);
    }
}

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

void MapServices::AddFadedMesh(platform::MeshFilter* meshFilter) {
    (void)meshFilter;
}

void MapServices::RemoveFadedMesh(platform::MeshFilter* meshFilter) {
    (void)meshFilter;
}

bool MapServices::IsTitleScreenOrIntro() {
    return Game::State.IsTitleScreen() || Game::State.IsGameIntro();
}

bool MapServices::IsBuildingEditMode() {
    return BuildingPlacement::Instance != nullptr && BuildingPlacement::Instance->IsEditMode();
}

platform::Ease MapServices::QuakeEasing() {
    return BuildingPlacement::Instance != nullptr ? BuildingPlacement::Instance->m_quakeEasing
                                                  : platform::Ease::CubicEaseOut;
}

float MapServices::RoadDamageTime() {
    return 3.0f;
}
