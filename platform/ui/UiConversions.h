#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

class Camera;
class Canvas;
class RectTransform;

// Conversions between screen pixels, canvas units and world points.
namespace UiConversions {

// Canvas units are screen pixels divided by the root canvas's scale factor.
Vector2 ScreenToCanvas(const Canvas& canvas, Vector2 screenPoint);
Vector2 CanvasToScreen(const Canvas& canvas, Vector2 canvasPoint);

// The local position on a canvas of size `canvasSize` that puts a widget over a world point:
// ((v.x - 0.5) W, (v.y - 0.5) H) with v the camera's viewport point (the widget's parent sits at the canvas
// centre with unit scale).
Vector2 WorldToCanvasCentered(const Camera& camera, Vector3 worldPoint, Vector2 canvasSize);
Vector2 WorldToCanvasCentered(const Camera& camera, Vector3 worldPoint, const Canvas& canvas);

// Depth along the camera's view of a world point; markers sort by its negative so the nearest draws last.
float ViewportDepth(const Camera& camera, Vector3 worldPoint);
float MarkerSortDepth(const Camera& camera, Vector3 worldPoint);

// The point of a rectangle at a normalised position ((0, 0) bottom-left) in canvas units from the canvas's
// bottom-left corner: the viewport position of the rectangle's world position through its canvas camera
// times the canvas size, plus the normalised point of its own rectangle times its local scale.
Vector2 PointInCanvas(const RectTransform& rect, Vector2 normalized);
// The same point in screen pixels.
Vector2 PointInScreen(const RectTransform& rect, Vector2 normalized);

// Screen-pixel bounds of a rectangle through its canvas camera, and whether a screen point lies on it.
Rect ScreenRect(const RectTransform& rect);
bool ContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
// The local point of the rectangle under a screen point; false when the view ray misses its plane.
bool ScreenPointToLocalPoint(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint);
// How many of the rectangle's corners seen through `camera` (null: screen space) lie on the screen.
int CountCornersVisible(const RectTransform& rect, const Camera* camera);

} // namespace UiConversions

} // namespace platform
