/*
 * Places root canvases on the screen and answers questions about a nested canvas by deferring to
 * the canvases above it. UpdateCanvas passes only roots on to UpdateRootCanvas, which turns a
 * world-space canvas to its camera or gives a screen-space one its scale, rotation, pivot, size
 * and position. A scaler on the same object must supply the factor first, because the size is the
 * screen divided by it. Awake and OnDestroy pair the canvas's registration with the engine's
 * UiSystem.
 */
#include "platform/ui/Canvas.h"

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace platform {

void Canvas::Awake() {
    if (GetComponent<RectTransform>() == nullptr) {
        GetGameObject()->AddComponent<RectTransform>();
    }
    if (Engine* engine = Engine::Current()) {
        UiSystem::Of(*engine).Register(*this);
        // A scene with UI routes touches to it.
        EventSystem::Of(*engine);
        // Stays false when there was no current engine, so OnDestroy does not unregister a canvas
        // that was never registered.
        m_registered = true;
    }
}

void Canvas::OnDestroy() {
    if (m_registered) {
        if (Engine* engine = Engine::Current()) {
            UiSystem::Of(*engine).Unregister(*this);
        }
        m_registered = false;
    }
}

CanvasRenderMode Canvas::RenderMode() const {
    const Canvas* root = RootCanvas();
    return root == this ? m_renderMode : root->RenderMode();
}

Camera* Canvas::WorldCamera() const {
    const Canvas* root = RootCanvas();
    if (root != this) {
        return root->WorldCamera();
    }
    if (Camera* camera = m_camera.Get()) {
        return camera;
    }
    // Only world space falls back to the main camera; a screen-space canvas without its own camera
    // yields null.
    return m_renderMode == CanvasRenderMode::WorldSpace ? Camera::Main() : nullptr;
}

Camera* Canvas::EventCamera() const {
    return RenderMode() == CanvasRenderMode::WorldSpace ? WorldCamera() : nullptr;
}

int Canvas::SortOrder() const {
    if (IsRootCanvas() || m_overrideSorting) {
        return m_sortOrder;
    }
    // Not being the root proves that some parent carries a canvas. The search starts at the parent
    // because starting here would find this canvas again and recurse without end.
    return GetTransform()->Parent()->GetGameObject()->GetComponentInParent<Canvas>(true)->SortOrder();
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    return root == this ? m_scaleFactor : root->ScaleFactor();
}

bool Canvas::IsRootCanvas() const {
    return RootCanvas() == this;
}

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The walk goes to the top instead of stopping at the first hit, so the outermost canvas wins.
    // Disabled canvases are not skipped here.
    for (Transform* node = GetTransform()->Parent(); node != nullptr; node = node->Parent()) {
        if (auto* canvas = node->GetGameObject()->GetComponent<Canvas>()) {
            root = canvas;
        }
    }
    return root;
}

bool Canvas::IsVisibleInHierarchy() const {
    if (!GetGameObject()->ActiveInHierarchy()) {
        return false;
    }
    for (const Transform* node = GetTransform(); node != nullptr; node = node->Parent()) {
        for (const Canvas* canvas : node->GetGameObject()->GetComponents<Canvas>()) {
            if (!canvas->IsEnabled()) {
                return false;
            }
        }
    }
    return true;
}

RectTransform& Canvas::Rect() const {
    // Adds the missing component even though the method is const, so a mere Size query can change
    // the object.
    if (auto* rect = GetComponent<RectTransform>()) {
        return *rect;
    }
    return *GetGameObject()->AddComponent<RectTransform>();
}

Vector2 Canvas::Size() const {
    return Rect().Size();
}

Vector3 Canvas::WorldToScreenPoint(Vector3 world) const {
    if (Camera* camera = EventCamera()) {
        return camera->WorldToScreenPoint(world);
    }
    return {world.x, world.y, 0.0f};
}

void Canvas::UpdateCanvas(Vector2 screenSize) {
    if (IsRootCanvas()) {
        UpdateRootCanvas(screenSize, Camera::Main());
    }
}

// Setting an unchanged placement would still mark the whole canvas tree moved, so each is compared exactly.
void Canvas::UpdateRootCanvas(Vector2 screenSize, Camera* mainCamera) {
    if (m_renderMode == CanvasRenderMode::WorldSpace) {
        Camera* own = m_camera.Get();
        Camera* camera = own != nullptr ? own : mainCamera;
        if (m_facesCamera && camera != nullptr) {
            const Quaternion facing = camera->GetTransform()->Rotation();
            if (!SameExactly(GetTransform()->Rotation(), facing)) {
                GetTransform()->SetRotation(facing);
            }
        }
        return;
    }
    // Runs before the factor is read below. A disabled scaler leaves the last factor in place, and
    // SetScaleFactor turns zero or less into 1, so the division by scale never meets zero.
    if (const auto* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->IsEnabled()) {
        SetScaleFactor(scaler->ComputeScaleFactor(screenSize, Screen::Dpi()));
    }
    Transform* transform = GetTransform();
    RectTransform& rect = Rect();
    const float scale = m_scaleFactor;
    if (!SameExactly(transform->LocalScale(), {scale, scale, scale})) {
        transform->SetLocalScale({scale, scale, scale});
    }
    if (!SameExactly(transform->Rotation(), Quaternion::Identity())) {
        transform->SetRotation(Quaternion::Identity());
    }
    // The position set below is the screen's centre, so the rectangle must extend equally to both
    // sides of its pivot.
    if (!(rect.Pivot() == Vector2(0.5f, 0.5f))) {
        rect.SetPivot({0.5f, 0.5f});
    }
    // A 1600x1200 screen at scale 2 gets an 800x600 rectangle; scaled by 2 around (800, 600) it
    // covers exactly 0 to 1600 and 0 to 1200.
    rect.SetSizeDelta(screenSize / scale);
    const Vector3 centre(screenSize.x * 0.5f, screenSize.y * 0.5f, 0.0f);
    if (!SameExactly(transform->Position(), centre)) {
        transform->SetPosition(centre);
    }
}

void Canvas::ForceUpdateCanvases() {
    if (Engine* engine = Engine::Current()) {
        UiSystem::Of(*engine).UpdateCanvases();
    }
}

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize, float dpi) const {
    switch (m_mode) {
    case CanvasScaleMode::ConstantPixelSize:
        return m_constantScale;
    case CanvasScaleMode::ConstantPhysicalSize:
        return dpi / kReferenceDpi;
    case CanvasScaleMode::ScaleWithScreenSize:
        break;
    }
    // A zero or negative size has no usable ratio or logarithm, so the factor stays neutral.
    if (m_referenceResolution.x <= 0.0f || m_referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f) {
        return 1.0f;
    }
    // Blending logarithms lets opposite ratios cancel. For 1600x300 against 800x600 the logs are 1
    // and -1; match 0.5 gives 0 and so a factor of 1, where averaging the ratios 2 and 0.5 would
    // give 1.25.
    const float logWidth = std::log2(screenSize.x / m_referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / m_referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * m_match);
}

} // namespace platform
