/*
 * Sets the object's rotation on each Update from the main camera's rotation or position, and
 * leaves it alone while there is no main camera.
 */
#include "render/Billboard3D.h"

#include "core/GameContext.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"

void Billboard3D::Update() {
    const platform::Camera* camera = GameContext::MainCamera();
    if (camera == nullptr) {
        return;
    }
    platform::Transform* transform = GetTransform();
    const platform::Transform* cameraTransform = camera->GetTransform();
    if (!UsePosition) {
        transform->SetRotation(cameraTransform->Rotation());
        return;
    }
    const platform::Vector3 away = transform->Position() - cameraTransform->Position();
    // At zero distance there is no direction to look along, so the last rotation stays.
    if (away.SqrMagnitude() > 0.0f) {
        transform->SetRotation(platform::Quaternion::LookRotation(away, platform::Vector3::Up()));
    }
}
