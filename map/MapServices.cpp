#include "map/MapServices.h"

#include "buildings/Resource.h"
#include "core/Game.h"
#include "hud/HUDAssistant.h"
#include "hud/HUDCitizenLeaving.h"
#include "render/DebugGraphics.h"
#include "render/GameMaterials.h"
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

void MapServices::DrawLine(platform::Vector3 start, platform::Vector3 end, platform::Color color,
                           float width) {
    DebugGraphics::DrawLine(start, end, color, width);
}

void MapServices::InitGroundMaterial(platform::Renderer* renderer) {
    if (renderer != nullptr) {
        GameMaterials::InitRendererMaterialGeneralPurpose(*renderer);
    }
}
