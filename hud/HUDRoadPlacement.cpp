#include "hud/HUDRoadPlacement.h"

#include "hud/HUDPlacementMode.h"
#include "map/Road.h"
#include "platform/scene/SingletonGuard.h"
#include "render/CameraController.h"

void HUDRoadPlacement::Awake() {
    platform::SingletonGuard::Claim(Instance, this, "HUDRoadPlacement");
}

void HUDRoadPlacement::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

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
    if (road == nullptr || CameraController::Instance == nullptr) {
        return;
    }
    CameraController::Instance->LookAt(road->GetTransform()->Position(), false, -1.0f, 1.0f);
}

void HUDRoadPlacement::ClearRoadSelection() {
    if (HUDPlacementMode::Instance != nullptr) {
        HUDPlacementMode::Instance->ClearTarget();
    }
}

void HUDRoadPlacement::FooterClose() {
    Close();
}
