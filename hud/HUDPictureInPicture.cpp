/*
 * Shows a panel with a second camera's view and aims that camera at a chosen target. Watch and
 * StopWatching set or clear the target and show or hide the panel, while m_toggleOnOff does the
 * same without touching the target. Each Update switches the camera to match the panel's
 * visibility, then LateUpdate fits its pixel rectangle to the image and moves it beside the
 * target.
 */
#include "hud/HUDPictureInPicture.h"

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

void HUDPictureInPicture::Start() {
    m_canvas = GetComponentInParent<platform::Canvas>(true);
    Reset();
}

void HUDPictureInPicture::Reset() {
    m_PIPCameraLookAt = nullptr;
    HideUiElement(true);
    SetCameraActive(false);
}

void HUDPictureInPicture::Watch(platform::Transform* target) {
    m_PIPCameraLookAt = target;
    if (!IsInUse()) {
        ShowUiElement(false);
    }
}

// Without a target this does nothing, so a panel opened through m_toggleOnOff alone stays open.
void HUDPictureInPicture::StopWatching() {
    if (!m_PIPCameraLookAt) {
        return;
    }
    m_PIPCameraLookAt = nullptr;
    if (IsInUse()) {
        HideUiElement(false);
    }
}

void HUDPictureInPicture::Update() {
    if (m_toggleOnOff) {
        m_toggleOnOff = false;
        if (IsInUse()) {
            HideUiElement(false);
        } else {
            ShowUiElement(false);
        }
    }
    // Asked every frame, so the camera follows the panel however it was shown or hidden.
    SetCameraActive(IsOnScreen());
}

void HUDPictureInPicture::LateUpdate() {
    platform::Camera* camera = m_PIPCamera.Get();
    if (!IsOnScreen() || camera == nullptr || m_PIPImage.Get() == nullptr) {
        return;
    }
    camera->SetPixelRect(CameraPixelRect());
    FollowLookAt(*camera);
}

void HUDPictureInPicture::FollowLookAt(platform::Camera& camera) const {
    const platform::Transform* target = m_PIPCameraLookAt.Get();
    if (target == nullptr) {
        return;
    }
    platform::Transform* eye = camera.GetTransform();
    // The offset ignores the target's rotation. LookAt comes second because it has to aim from the
    // new position.
    eye->SetPosition(target->Position() + m_lookAtOffset);
    eye->LookAt(target);
}

platform::Rect HUDPictureInPicture::CameraPixelRect() const {
    const platform::Image* image = m_PIPImage.Get();
    if (image == nullptr) {
        return {};
    }
    const platform::Canvas* canvas = m_canvas.Get();
    const platform::Camera* uiCamera = canvas != nullptr ? canvas->EventCamera() : nullptr;
    return platform::UiGeometry::InnerScreenRect(image->Rect(), uiCamera, m_borderSize);
}

void HUDPictureInPicture::SetCameraActive(bool active) {
    platform::Camera* camera = m_PIPCamera.Get();
    if (camera != nullptr && camera->GetGameObject()->ActiveSelf() != active) {
        camera->GetGameObject()->SetActive(active);
    }
}
