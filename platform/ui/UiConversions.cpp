/*
 * Converts points between screen pixels, canvas units and world space for widgets. Rectangle
 * queries first look up the canvas above the rectangle and its event camera, then hand the
 * geometry to UiGeometry; a null camera makes that code treat positions as screen pixels. The
 * functions keep no state, but they read the current screen size, canvas size and transforms, so a
 * result holds only until one of these changes.
 */
#include "platform/ui/UiConversions.h"

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform::UiConversions {

namespace {

const Canvas* CanvasOf(const RectTransform& rect) {
    return rect.GetComponentInParent<Canvas>(true);
}

const Camera* CameraOf(const RectTransform& rect) {
    const Canvas* canvas = CanvasOf(rect);
    return canvas != nullptr ? canvas->EventCamera() : nullptr;
}

Vector2 ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

} // namespace

Vector2 ScreenToCanvas(const Canvas& canvas, Vector2 screenPoint) {
    // At scale factor 1.5, screen x 1920 becomes canvas x 1280. The factor must not be zero.
    return screenPoint / canvas.ScaleFactor();
}

Vector2 CanvasToScreen(const Canvas& canvas, Vector2 canvasPoint) {
    return canvasPoint * canvas.ScaleFactor();
}

Vector2 WorldToCanvasCentered(const Camera& camera, Vector3 worldPoint, Vector2 canvasSize) {
    const Vector3 viewport = camera.WorldToViewportPoint(worldPoint);
    // Subtracting 0.5 moves the origin from the viewport's corner to its centre: viewport (0.75,
    // 0.5) on a 1920 x 1080 canvas gives (480, 0).
    return {(viewport.x - 0.5f) * canvasSize.x, (viewport.y - 0.5f) * canvasSize.y};
}

Vector2 WorldToCanvasCentered(const Camera& camera, Vector3 worldPoint, const Canvas& canvas) {
    return WorldToCanvasCentered(camera, worldPoint, canvas.RootCanvas()->Size());
}

float ViewportDepth(const Camera& camera, Vector3 worldPoint) {
    return camera.WorldToViewportPoint(worldPoint).z;
}

float MarkerSortDepth(const Camera& camera, Vector3 worldPoint) {
    return -ViewportDepth(camera, worldPoint);
}

Vector2 PointInCanvas(const RectTransform& rect, Vector2 normalized) {
    const Canvas* canvas = CanvasOf(rect);
    const Transform* transform = rect.GetTransform();
    Vector2 viewport;
    Vector2 canvasSize = ScreenSize();
    if (canvas != nullptr) {
        canvasSize = canvas->RootCanvas()->Size();
        if (const Camera* camera = canvas->EventCamera()) {
            viewport = camera->WorldToViewportPoint(transform->Position()).ToVector2();
        } else {
            // Without a camera the world position is already in pixels, so dividing by the screen
            // size gives the same 0 to 1 fraction a camera would.
            viewport = transform->Position().ToVector2() / ScreenSize();
        }
    }
    const Vector3 scale = transform->LocalScale();
    const Vector2 local = rect.NormalizedToLocalPoint(normalized);
    // Only the rectangle's own local scale is applied, not its rotation or its parents' scales.
    // Viewport (0.5, 0.5) on a 1280 x 720 canvas with local point (10, 5) and scale 2 gives (660,
    // 370).
    return viewport * canvasSize + Vector2(local.x * scale.x, local.y * scale.y);
}

Vector2 PointInScreen(const RectTransform& rect, Vector2 normalized) {
    const Canvas* canvas = CanvasOf(rect);
    const Vector2 point = PointInCanvas(rect, normalized);
    return canvas != nullptr ? CanvasToScreen(*canvas, point) : point;
}

Rect ScreenRect(const RectTransform& rect) {
    return UiGeometry::ScreenRect(rect, CameraOf(rect));
}

bool ContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    return UiGeometry::RectangleContainsScreenPoint(rect, screenPoint, CameraOf(rect));
}

bool ScreenPointToLocalPoint(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint) {
    return UiGeometry::ScreenPointToLocalPoint(rect, screenPoint, CameraOf(rect), localPoint);
}

int CountCornersVisible(const RectTransform& rect, const Camera* camera) {
    const Rect screen(0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    int visible = 0;
    // Zero does not prove the rectangle is off screen: one larger than the screen can cover it
    // with every corner outside.
    for (const Vector3& corner : rect.WorldCorners()) {
        const Vector3 point = camera != nullptr ? camera->WorldToScreenPoint(corner) : corner;
        visible += screen.Contains(point.ToVector2()) ? 1 : 0;
    }
    return visible;
}

} // namespace platform::UiConversions
