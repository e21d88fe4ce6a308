/*
 * Aims the camera so that the building appears at the dialog's target point. On an opening,
 * FrameBuilding measures the needed offset with two rays from the main camera; on a screen turn,
 * OnOrientationChanged takes a set offset for that orientation instead. Both store the resulting
 * point in m_lastLookAt and pass it to the CameraController. Without a controller the camera is
 * left alone.
 */
#include "core/GameContext.h"
#include "dialogs/BuildingStatusFraming.h"
#include "dialogs/DialogBuildingStatus.h"
#include "dialogs/UIShop.h"
#include "hud/OrientationController.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "render/CameraController.h"

#include <optional>
#include <string>

using platform::Vector3;

namespace {

constexpr float kFramingRayLength = 1000.0f;

// Borrowed from the shop, so it is null while there is no shop.
const platform::Camera* UiCamera() {
    return UIShop::Instance != nullptr ? UIShop::Instance->m_screenCamera.Get() : nullptr;
}

Vector3 ScreenPointOf(const platform::RectTransform& rect) {
    const platform::Rect area = platform::UiGeometry::ScreenRect(rect, UiCamera());
    // The centre of the rectangle: an area starting at x 100 and 40 wide gives x 120.
    return Vector3(area.x + area.width * 0.5f, area.y + area.height * 0.5f, 0.0f);
}

std::optional<BuildingStatusFraming::GroundHit> CastFromMainCamera(Vector3 screenPoint, int layerMask) {
    const platform::Camera* camera = GameContext::MainCamera();
    if (camera == nullptr) {
        return std::nullopt;
    }
    return BuildingStatusFraming::GroundUnder(camera->ScreenPointToRay(screenPoint), layerMask,
                                              kFramingRayLength);
}

} // namespace

void DialogBuildingStatus::Start() {
    GetTransform()->SetLocalPosition(Vector3::Zero());
    // Places the dialog before the target is measured, so that m_targetScreenPos fits the current
    // orientation.
    ApplyPlacement(OrientationController::GetOrientation());
    if (const platform::RectTransform* target = m_buildingUiTarget.Get()) {
        m_targetScreenPos = ScreenPointOf(*target);
    }
}

void DialogBuildingStatus::FrameBuilding() {
    const Building* building = m_building.Get();
    if (building == nullptr || CameraController::Instance == nullptr) {
        return;
    }
    m_lastLookAt = building->GetTransform()->Position() + GetCameraOffset();
    CameraController::Instance->LookAt(m_lastLookAt, true, -1.0f, -1.0f);
}

// The point that puts the building under the dialog's target point: the ground under the dialog's centre
// and under the target differ by the offset.
Vector3 DialogBuildingStatus::GetCameraOffset() {
    const platform::RectTransform* target = m_buildingUiTarget.Get();
    const auto* own = GetComponent<platform::RectTransform>();
    if (target == nullptr || own == nullptr) {
        return Vector3::Zero();
    }
    m_targetScreenPos = ScreenPointOf(*target);
    const auto underTarget = CastFromMainCamera(m_targetScreenPos, m_offsetMask);
    const auto underDialog = CastFromMainCamera(ScreenPointOf(*own), m_offsetMask);
    const std::optional<Vector3> offset = BuildingStatusFraming::Offset(underDialog, underTarget);
    // Without an offset the camera looks straight at the building, so it is still framed, only not
    // at the target point.
    if (!offset) {
        platform::Log::Warning("building status framing: no ground under the dialog, framing the building");
        return Vector3::Zero();
    }
    // The logged point is the building's position plus the offset, although the text calls it the
    // offset; the caller gets the bare offset and adds the position itself.
    const Vector3 lookAt = m_building ? m_building->GetTransform()->Position() + *offset : *offset;
    // Reading underTarget here relies on Offset giving a result only when the ray under the target
    // hit something.
    platform::Log::Info(
        platform::Format("Offset: ({0}, {1}, {2}) {3}", lookAt.x, lookAt.y, lookAt.z, underTarget->Name));
    return *offset;
}

// Only while open: a turn after the dialog closed must not pull the camera back to the last building.
void DialogBuildingStatus::OnOrientationChanged(ScreenOrientation orientation) {
    const Building* building = m_building.Get();
    if (building == nullptr || !IsInUse()) {
        return;
    }
    ApplyPlacement(orientation);
    if (CameraController::Instance == nullptr) {
        return;
    }
    const platform::Vector2 offset =
        OrientationSetup::IsLandscape(orientation) ? m_landscapeOffset : m_portraitOffset;
    // No rays are cast here. An offset of (2, 3) for a building at (10, 0, 5) gives the point (12,
    // 3, 5).
    m_lastLookAt = building->GetTransform()->Position() + Vector3(offset.x, offset.y, 0.0f);
    CameraController::Instance->LookAt(m_lastLookAt, true, -1.0f, -1.0f);
}
