#include "hud/HUDPlacementMode.h"

#include "hud/HUDManager.h"
#include "hud/HUDPlacementBar.h"
#include "hud/UIController.h"
#include "map/Map.h"
#include "render/CameraController.h"

void HUDPlacementMode::Run(const Callback& callback) {
    if (callback) {
        callback();
    }
}

void HUDPlacementMode::Open(std::string_view footerText, std::string_view headerText,
                            Callback footerCloseCallback, platform::SpritePtr footerSprite) {
    (void)footerSprite;
    SetValidPlacement();
    m_footerText = std::string(footerText);
    m_headerText = std::string(headerText);
    m_footerCloseCallback = std::move(footerCloseCallback);
    if (HUDManager::Instance != nullptr) {
        HUDManager::Instance->HideAll();
    }
    if (Map::Instance != nullptr) {
        Map::Instance->ShowTileGrid();
    }
    m_open = true;
    ShowUiElement(false);
    SetBarText(kHeaderOverlay, m_headerText);
    SetBarText(kFooterOverlay, m_footerText);
    SetOverlays(true, false);
}

void HUDPlacementMode::SetBarText(std::string_view barName, std::string_view text) {
    if (UIController::Instance == nullptr) {
        return;
    }
    if (auto* bar = dynamic_cast<HUDPlacementBar*>(UIController::Instance->GetMenu(barName))) {
        bar->SetText(text);
    }
}

void HUDPlacementMode::SetOverlays(bool shown, bool instant) {
    if (UIController::Instance == nullptr) {
        return;
    }
    for (std::string_view name : {kFooterOverlay, kHeaderOverlay}) {
        if (shown) {
            UIController::Instance->ShowOverlay(name, instant);
        } else {
            UIController::Instance->HideOverlay(name, instant);
        }
    }
}

void HUDPlacementMode::Close() {
    ClearTarget();
    if (Map::Instance != nullptr) {
        Map::Instance->HideTileGrid();
    }
    m_open = false;
    if (HUDManager::Instance != nullptr) {
        HUDManager::Instance->ShowDefaultHud();
    }
    if (IsInUse()) {
        HideUiElement(false);
    }
    SetOverlays(false, false);
}

void HUDPlacementMode::Reset() {
    m_target.reset();
    m_confirmCallback = nullptr;
    m_cancelCallback = nullptr;
    m_rotateCallback = nullptr;
    m_open = false;
    if (IsInUse()) {
        HideUiElement(true);
    }
    SetOverlays(false, true);
}

void HUDPlacementMode::SetTarget(const TargetObject& targetObject, bool autoZoom, Callback confirmCallback,
                                 Callback cancelCallback, Callback rotateCallback, Callback deleteCallback) {
    m_target = targetObject;
    m_confirmCallback = std::move(confirmCallback);
    m_cancelCallback = std::move(cancelCallback);
    m_rotateCallback = std::move(rotateCallback);
    m_deleteCallback = std::move(deleteCallback);
    platform::Transform* transform = targetObject.GetTransform();
    if (CameraController::Instance == nullptr || transform == nullptr) {
        return;
    }
    const float distance = autoZoom ? targetObject.IdealLookDist() : CameraController::Instance->LookDist();
    CameraController::Instance->LookAt(transform->Position(), false, distance, 1.0f);
}

void HUDPlacementMode::ClearTarget() {
    m_target.reset();
    m_confirmCallback = nullptr;
    m_cancelCallback = nullptr;
    m_rotateCallback = nullptr;
}

void HUDPlacementMode::SetValidPlacement() {
    m_validPlacement = true;
}

void HUDPlacementMode::SetInvalidPlacement() {
    m_validPlacement = false;
}

void HUDPlacementMode::SetExpansionTarget(platform::Vector3 target, std::string_view text, bool popFeedback) {
    (void)target;
    (void)text;
    (void)popFeedback;
}

void HUDPlacementMode::ShowFloatingText(platform::Vector3 worldPos, std::string_view richText) {
    (void)worldPos;
    (void)richText;
}

void HUDPlacementMode::HideCommandBar() {}

void HUDPlacementMode::UpdateFooterText(std::string_view text) {
    m_footerText = std::string(text);
    SetBarText(kFooterOverlay, m_footerText);
}

void HUDPlacementMode::OnButtonConfirm() {
    if (m_validPlacement) {
        Run(m_confirmCallback);
    }
}

void HUDPlacementMode::OnButtonCancel() {
    Run(m_cancelCallback);
}

void HUDPlacementMode::OnButtonRotate() {
    Run(m_rotateCallback);
}

void HUDPlacementMode::OnButtonDelete() {
    Run(m_deleteCallback);
}

void HUDPlacementMode::OnFooterClose() {
    Run(m_footerCloseCallback);
}
