#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/BoundsUtility.h"
#include "platform/render/DrawItem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

#include <memory>
#include <span>
#include <vector>

namespace platform {

class CommandBuffer;
class RenderSystem;
class RenderTexture;

// Where in a camera's frame a command buffer runs.
enum class CameraEvent {
    BeforeForwardOpaque,
    AfterForwardOpaque,
    BeforeForwardAlpha,
    AfterForwardAlpha,
    BeforeImageEffects,
    AfterImageEffects,
    AfterEverything,
};

// A perspective camera looking along its transform's +Z. Screen coordinates are pixels of its target
// (the screen, or its target texture) with the origin bottom-left; viewport coordinates are 0..1 over its
// viewport rectangle. In every point conversion z is the depth along the forward axis in world units.
class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera();
    Camera(const Camera& other);
    ~Camera() override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Camera>(*this); }

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* Main();
    // Enabled cameras on active objects, in creation order.
    static std::vector<Camera*> AllCameras();

    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    float NearClipPlane() const { return m_near; }
    void SetNearClipPlane(float distance) { m_near = distance; }
    float FarClipPlane() const { return m_far; }
    void SetFarClipPlane(float distance) { m_far = distance; }
    // Width over height of the pixel rectangle unless set; ResetAspect returns to that.
    float Aspect() const;
    void SetAspect(float aspect) { m_aspect = aspect; }
    void ResetAspect() { m_aspect = 0.0f; }

    // Normalised viewport rectangle within the target.
    const Rect& ViewportRect() const { return m_viewport; }
    void SetViewportRect(const Rect& rect) { m_viewport = rect; }
    Rect PixelRect() const;
    void SetPixelRect(const Rect& pixels);
    int PixelWidth() const;
    int PixelHeight() const;
    // Size of the target: its texture, or the screen.
    Vector2 TargetSize() const;

    int CullingMask() const { return m_cullingMask; }
    void SetCullingMask(int mask) { m_cullingMask = mask; }
    // Cameras render in ascending depth; equal depths in creation order.
    float Depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    CameraClearFlags ClearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    Color BackgroundColor() const { return m_background; }
    void SetBackgroundColor(Color color) { m_background = color; }
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return m_target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { m_target = std::move(texture); }

    // The camera's placement without scale.
    Matrix4x4 CameraToWorldMatrix() const;
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    FrustumPlanes CalculateFrustumPlanes() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Each point to its screen point in place, as WorldToScreenPoint gives it, with the camera's placement,
    // lens and pixel rectangle read once for all.
    void WorldToScreenPoints(std::span<Vector3> points) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    // Rays start on the near plane and point away from the camera through the point.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3(screen)); }

    // Raised just before this camera renders and just after it has rendered (image effects included).
    Event<Camera&>& PreRender() { return m_preRender; }
    Event<Camera&>& PostRender() { return m_postRender; }

    void AddCommandBuffer(CameraEvent when, std::shared_ptr<CommandBuffer> buffer);
    void RemoveCommandBuffer(CameraEvent when, const std::shared_ptr<CommandBuffer>& buffer);
    void RemoveCommandBuffers(CameraEvent when);
    void RemoveAllCommandBuffers();
    std::vector<std::shared_ptr<CommandBuffer>> GetCommandBuffers(CameraEvent when) const;
    int CommandBufferCount() const { return static_cast<int>(m_commandBuffers.size()); }

private:
    friend class RenderSystem;

    struct AttachedBuffer {
        CameraEvent When;
        std::shared_ptr<CommandBuffer> Buffer;
    };

    float TanHalfFov() const;
    // What turns a world point into a viewport point, read off the camera once.
    struct Projection {
        Vector3 Position;
        Vector3 Forward;
        Vector3 Right;
        Vector3 Up;
        float TanHalfFov;
        float Aspect;
        Vector3 ToViewport(Vector3 world) const;
    };
    Projection ProjectionNow() const;

    RenderSystem* m_system = nullptr;
    float m_fieldOfView = 60.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    float m_aspect = 0.0f;
    Rect m_viewport{0.0f, 0.0f, 1.0f, 1.0f};
    int m_cullingMask = -1;
    float m_depth = 0.0f;
    CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
    Color m_background{0.19f, 0.3f, 0.47f, 0.0f};
    std::shared_ptr<RenderTexture> m_target;
    std::vector<AttachedBuffer> m_commandBuffers;
    Event<Camera&> m_preRender;
    Event<Camera&> m_postRender;
};

} // namespace platform
