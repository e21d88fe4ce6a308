#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/text/EnumNames.h"

namespace platform {

class RectTransform;

// ScreenSpace: the canvas fills the screen and its world units are screen pixels (origin bottom-left), so
// its points need no camera. WorldSpace: the canvas sits in the 3D world and is seen through a camera.
enum class CanvasRenderMode { ScreenSpace, WorldSpace };
PLATFORM_ENUM_MEMBERS(CanvasRenderMode, ScreenSpace, WorldSpace);

// A surface UI draws on. A canvas below another one (nested) draws inline with its parent unless it
// overrides sorting; disabling a canvas hides everything below it and takes it out of hit testing.
// Canvases draw by sort order (ties by creation order); inside a canvas children draw in sibling order.
class Canvas : public Component {
public:
    CanvasRenderMode RenderMode() const;
    void SetRenderMode(CanvasRenderMode mode) { m_renderMode = mode; }
    // The camera of a world-space canvas (the main camera when none is set). A screen-space canvas may
    // name one too; its points still map to the screen without it.
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera) { m_camera = camera; }
    // The camera that turns this canvas's world points into screen points: null for screen space.
    Camera* EventCamera() const;

    // Of the root, unless this nested canvas overrides sorting.
    int SortOrder() const;
    void SetSortOrder(int order) { m_sortOrder = order; }
    bool OverrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool overrideSorting) { m_overrideSorting = overrideSorting; }

    // Screen pixels per canvas unit (of the root canvas; a CanvasScaler sets it every update).
    float ScaleFactor() const;
    void SetScaleFactor(float scale) { m_scaleFactor = scale > 0.0f ? scale : 1.0f; }

    bool IsRootCanvas() const;
    Canvas* RootCanvas() const;
    // Whether this canvas and every canvas above it are enabled and active.
    bool IsVisibleInHierarchy() const;
    RectTransform& Rect() const;
    // Rectangle size in canvas units (for a root screen-space canvas: the screen over the scale factor).
    Vector2 Size() const;

    // A world-space canvas that faces its camera every update (in-world markers).
    bool FacesCamera() const { return m_facesCamera; }
    void SetFacesCamera(bool faces) { m_facesCamera = faces; }

    // The screen point of a world point of this canvas (z: depth for world space, 0 for screen space).
    Vector3 WorldToScreenPoint(Vector3 world) const;

    // Lays out root screen-space canvases for the screen and turns facing ones to their camera.
    void UpdateCanvas(Vector2 screenSize);
    // The same for a canvas the caller knows to be a root, with the main camera the caller looked up once
    // for a pass over many canvases: finding the root walks every parent.
    void UpdateRootCanvas(Vector2 screenSize, Camera* mainCamera);
    // Updates every canvas and layout group of the current engine now.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnDestroy() override;

private:
    CanvasRenderMode m_renderMode = CanvasRenderMode::ScreenSpace;
    Ref<Camera> m_camera;
    int m_sortOrder = 0;
    bool m_overrideSorting = false;
    float m_scaleFactor = 1.0f;
    bool m_facesCamera = false;
    bool m_registered = false;
};

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
PLATFORM_ENUM_MEMBERS(CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize);

// Sets the scale factor of the root canvas on its object. With ScaleWithScreenSize the factor blends,
// in log space, the width ratio (match 0) and the height ratio (match 1) to the reference resolution.
class CanvasScaler : public Component {
public:
    static constexpr float kReferenceDpi = 96.0f;

    CanvasScaleMode ScaleMode() const { return m_mode; }
    void SetScaleMode(CanvasScaleMode mode) { m_mode = mode; }
    Vector2 ReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { m_referenceResolution = resolution; }
    float MatchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float match) { m_match = match < 0.0f ? 0.0f : (match > 1.0f ? 1.0f : match); }
    // The factor of ConstantPixelSize.
    float ConstantScaleFactor() const { return m_constantScale; }
    void SetConstantScaleFactor(float scale) { m_constantScale = scale; }

    float ComputeScaleFactor(Vector2 screenSize, float dpi) const;

private:
    CanvasScaleMode m_mode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 m_referenceResolution{800.0f, 600.0f};
    float m_match = 0.0f;
    float m_constantScale = 1.0f;
};

// Clips the graphics below it to its rectangle; its own graphic shows only with ShowMaskGraphic.
class Mask : public Component {
public:
    bool ShowMaskGraphic() const { return m_showMaskGraphic; }
    void SetShowMaskGraphic(bool show) { m_showMaskGraphic = show; }

private:
    bool m_showMaskGraphic = true;
};

} // namespace platform
