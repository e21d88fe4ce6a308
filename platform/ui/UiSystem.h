#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/ui/UiDrawList.h"

#include <optional>
#include <vector>

namespace platform {

class Canvas;
class Engine;
class Graphic;
class LayoutGroup;
class RectTransform;
class Transform;

// A graphic in draw order with what its parents impose on it.
struct UiGraphicEntry {
    Graphic* Source = nullptr;
    // The canvas whose batch it draws in.
    Canvas* DrawCanvas = nullptr;
    std::optional<Rect> Clip;
    float Alpha = 1.0f;
    bool BlocksRaycasts = true;
    bool Interactable = true;
    // False for the graphic of a mask that hides it.
    bool Visible = true;
};

struct UiRaycastHit {
    Graphic* Target = nullptr;
    Canvas* HitCanvas = nullptr;
    Vector2 ScreenPosition;
    // The point in the graphic's rectangle space.
    Vector2 LocalPosition;
    // Place in draw order; higher draws later (on top).
    int Depth = 0;
};

// The UI of one engine: its canvases, their per-frame update, the draw list the backend walks and the
// hit test the event system uses.
class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Created on first use; updates the canvases in the engine's render phase.
    static UiSystem& Of(Engine& engine);
    static UiSystem& Current();

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(LayoutGroup& group);
    void Unregister(LayoutGroup& group);
    const std::vector<Canvas*>& Canvases() const { return m_canvases; }
    // Canvases that draw as batches (roots and nested ones that override sorting) and are visible, in draw
    // order.
    std::vector<Canvas*> SortedCanvases() const;

    // Screen size, scale factors and facing of every canvas, then the layout groups whose rectangle,
    // children or settings changed (in the canvases of active objects). Runs in the render phase; what
    // it leaves is what hit tests read until the next one.
    void UpdateCanvases();
    std::vector<UiGraphicEntry> CollectGraphics() const;
    // Runs the canvas update first unless this frame's already ran.
    UiDrawList BuildDrawList();

    // Graphics under a screen point that accept hits, topmost first.
    std::vector<UiRaycastHit> RaycastAll(Vector2 screenPoint) const;
    std::optional<UiRaycastHit> Raycast(Vector2 screenPoint) const;

private:
    // `camera` is the batch's event camera, found once per batch: finding it walks the canvas's parents.
    void Visit(Transform& node, const Canvas& batch, const Camera* camera, std::optional<Rect> clip,
               float alpha, bool blocks, bool interactable, std::vector<UiGraphicEntry>& out) const;

    void UpdateLayoutGroups();

    Engine& m_engine;
    std::vector<Canvas*> m_canvases;
    std::vector<LayoutGroup*> m_layoutGroups;
    int m_updatedFrame = -1;
};

// Screen-space point tests shared by the hit test and the conversions.
namespace UiGeometry {

// The point where the screen ray through `screenPoint` meets the rectangle's plane, in its local space;
// false when the ray runs parallel to it. A null camera reads the point as a screen-space canvas position.
bool ScreenPointToLocalPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                             Vector2& local);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);
// Screen-pixel bounds of the rectangle's corners.
Rect ScreenRect(const RectTransform& rect, const Camera* camera);
// The screen-pixel rectangle left inside `rect` after a border of `border` canvas units on every side (scaled
// by its canvas's scale factor); never of negative size. Where a second camera draws inside a framed image.
Rect InnerScreenRect(const RectTransform& rect, const Camera* camera, float border);

} // namespace UiGeometry

} // namespace platform
