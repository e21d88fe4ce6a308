#include "hud/HUDRoadPlacement.h"

#include "core/AudioManager.h"
#include "core/TargetObject.h"
#include "hud/HUDPlacementMode.h"
#include "map/Road.h"
#include "map/RoadPlacement.h"
#include "render/CameraController.h"

namespace {

void Click() {
    AudioManager::SoundPlay(AudioType::ClickButton);
}

} // namespace

void HUDRoadPlacement::Open() {
    m_buildMode = true;
    if (HUDPlacementMode::Instance != nullptr) {
        HUDPlacementMode::Instance->Open(
            "", "", [this] { FooterClose(); }, nullptr);
    }
    ShowUiElement(false);
}

void HUDRoadPlacement::Close() {
    if (HUDPlacementMode::Instance != nullptr) {
        HUDPlacementMode::Instance->Close();
    }
    if (IsInUse()) {
        HideUiElement(false);
    }
}

void HUDRoadPlacement::SetRoadSelection(Road* road) {
    if (road == nullptr || HUDPlacementMode::Instance == nullptr) {
        return;
    }
    const TargetObject target(TargetObject::Kind::Road, road->GetTransform(),
                              CameraController::GetIdealLookDistance(1));
    HUDPlacementMode::Instance->SetTarget(
        target, false,
        [] {
            Click();
            if (RoadPlacement::Instance != nullptr) {
                RoadPlacement::Instance->ConfirmSection();
            }
        },
        [] {
            Click();
            if (RoadPlacement::Instance != nullptr) {
                RoadPlacement::Instance->CancelSection();
            }
        },
        nullptr, nullptr);
}

void HUDRoadPlacement::ClearRoadSelection() {
    if (HUDPlacementMode::Instance != nullptr) {
        HUDPlacementMode::Instance->ClearTarget();
    }
}

void HUDRoadPlacement::FooterClose() {
    if (RoadPlacement::Instance != nullptr && RoadPlacement::Instance->IsOpen()) {
        RoadPlacement::Instance->StopPlacement();
        return;
    }
    Close();
}

void HUDRoadPlacement::OnToggleBuild() {
    m_buildMode = true;
    if (RoadPlacement::Instance != nullptr) {
        RoadPlacement::Instance->SetPlacementMode();
    }
}

void HUDRoadPlacement::OnToggleDemolish() {
    m_buildMode = false;
    if (RoadPlacement::Instance != nullptr) {
        RoadPlacement::Instance->SetDemolitionMode();
    }
}
