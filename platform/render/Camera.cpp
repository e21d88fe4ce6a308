/*
 * Describes a view and converts points between world, viewport and screen space. Viewport
 * coordinates run from 0 to 1 across the camera's rectangle, screen coordinates are pixels of the
 * target, and z carries the depth along the view direction in both. The rectangle is stored as
 * fractions of the target, so pixel size and automatic aspect are worked out on each call. Cameras
 * register with the RenderSystem on construction, which is how Main and AllCameras find them.
 */
#include "platform/render/Camera.h"

#include "platform/math/Mathf.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

Camera::Camera() {
    RenderSystem::Get().Register(this);
}

// The copy registers itself as a camera of its own. Attached command buffers are not carried over.
Camera::Camera(const Camera& other)
    : Component(other), m_fieldOfView(other.m_fieldOfView), m_near(other.m_near), m_far(other.m_far),
      m_aspect(other.m_aspect), m_viewport(other.m_viewport), m_cullingMask(other.m_cullingMask),
      m_depth(other.m_depth), m_clearFlags(other.m_clearFlags), m_background(other.m_background),
      m_target(other.m_target) {
    RenderSystem::Get().Register(this);
}

Camera::~Camera() {
    // With no system recorded there is no list to leave.
    if (m_system != nullptr) {
        m_system->Unregister(this);
    }
}

Camera* Camera::Main() {
    // Find may return null, which here simply means there is no camera to report.
    RenderSystem* system = RenderSystem::Find();
    if (system == nullptr) {
        return nullptr;
    }
    for (Camera* camera : system->Cameras()) {
        // The list can hold cameras that are dead or disabled, so both are checked before the tag.
        // The first match in list order wins.
        if (camera->IsAlive() && camera->IsActiveAndEnabled() && camera->CompareTag(kMainCameraTag)) {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> result;
    RenderSystem* system = RenderSystem::Find();
    if (system == nullptr) {
        return result;
    }
    for (Camera* camera : system->Cameras()) {
        if (camera->IsAlive() && camera->IsActiveAndEnabled()) {
            result.push_back(camera);
        }
    }
    return result;
}

Vector2 Camera::TargetSize() const {
    if (m_target != nullptr) {
        return {static_cast<float>(m_target->Width()), static_cast<float>(m_target->Height())};
    }
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

// A viewport of (0.5, 0, 0.5, 1) on a 1920 by 1080 target gives (960, 0, 960, 1080).
Rect Camera::PixelRect() const {
    const Vector2 size = TargetSize();
    return {m_viewport.x * size.x, m_viewport.y * size.y, m_viewport.width * size.x,
            m_viewport.height * size.y};
}

void Camera::SetPixelRect(const Rect& pixels) {
    const Vector2 size = TargetSize();
    // An empty target has no fractions to convert to, so the old viewport stays.
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    // Stored relative to the present target size; a later resize scales the pixel rectangle with
    // it.
    m_viewport = {pixels.x / size.x, pixels.y / size.y, pixels.width / size.x, pixels.height / size.y};
}

int Camera::PixelWidth() const {
    return Mathf::RoundToInt(PixelRect().width);
}

int Camera::PixelHeight() const {
    return Mathf::RoundToInt(PixelRect().height);
}

// A positive m_aspect overrides the shape of the pixel rectangle. An empty rectangle yields 1
// instead of a division by zero.
float Camera::Aspect() const {
    if (m_aspect > 0.0f) {
        return m_aspect;
    }
    const Rect pixels = PixelRect();
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

// Half the view height at depth 1, as the field of view is vertical: 60 degrees gives about 0.577.
float Camera::TanHalfFov() const {
    return std::tan(m_fieldOfView * 0.5f * Mathf::Deg2Rad);
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
    const Transform* transform = GetTransform();
    // The object's scale is left out, so scaling a camera or its parent does not stretch the view.
    return Matrix4x4::TRS(transform->Position(), transform->Rotation(), Vector3::One());
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    return Matrix4x4::WorldToCamera(CameraToWorldMatrix());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return Matrix4x4::Perspective(m_fieldOfView, Aspect(), m_near, m_far);
}

FrustumPlanes Camera::CalculateFrustumPlanes() const {
    // The world-to-camera matrix applies first, so the planes come out in world space.
    return BoundsUtility::PlanesFromMatrix(ProjectionMatrix() * WorldToCameraMatrix());
}

// Gathers what a projection needs once, so that a batch of points does not query the transform and
// aspect again for each one.
Camera::Projection Camera::ProjectionNow() const {
    const Transform* transform = GetTransform();
    return {transform->Position(), transform->Forward(), transform->Right(),
            transform->Up(),       TanHalfFov(),         Aspect()};
}

Vector3 Camera::Projection::ToViewport(Vector3 world) const {
    const Vector3 offset = world - Position;
    const float depth = Vector3::Dot(offset, Forward);
    const float x = Vector3::Dot(offset, Right);
    const float y = Vector3::Dot(offset, Up);
    // A point in the camera's plane has no projection; push it to infinity on its side like a divide would.
    const float safeDepth = std::fabs(depth) > 1e-7f ? depth : (depth < 0.0f ? -1e-7f : 1e-7f);
    // The view widens linearly with depth. With a 90 degree field of view and aspect 2, a point 10
    // ahead and 5 to the right has half-width 20 and lands at x = 0.625, y = 0.5.
    const float halfHeight = TanHalfFov * safeDepth;
    const float halfWidth = halfHeight * Aspect;
    // Returns the real depth, not the adjusted one. Points behind the camera have negative z and
    // mirrored x and y, so callers must check z before using the position.
    return {0.5f + 0.5f * x / halfWidth, 0.5f + 0.5f * y / halfHeight, depth};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    return ProjectionNow().ToViewport(world);
}

// Reverses ToViewport, with viewport.z as the depth in world units. At depth 0 every x and y
// collapses to the camera's position.
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform* transform = GetTransform();
    const float halfHeight = TanHalfFov() * viewport.z;
    const float halfWidth = halfHeight * Aspect();
    const float x = (viewport.x * 2.0f - 1.0f) * halfWidth;
    const float y = (viewport.y * 2.0f - 1.0f) * halfHeight;
    return transform->Position() + transform->Right() * x + transform->Up() * y +
           transform->Forward() * viewport.z;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const Rect pixels = PixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect pixels = PixelRect();
    // An empty rectangle maps to 0 rather than dividing by zero.
    const float x = pixels.width != 0.0f ? (screen.x - pixels.x) / pixels.width : 0.0f;
    const float y = pixels.height != 0.0f ? (screen.y - pixels.y) / pixels.height : 0.0f;
    return {x, y, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// Converts in place, reading the projection and pixel rectangle once for the whole span; each
// point matches what WorldToScreenPoint would return.
void Camera::WorldToScreenPoints(std::span<Vector3> points) const {
    const Projection projection = ProjectionNow();
    const Rect pixels = PixelRect();
    for (Vector3& point : points) {
        const Vector3 viewport = projection.ToViewport(point);
        point = {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
    }
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    // The incoming z is ignored. The ray starts on the near plane, so distances along it are
    // measured from there and not from the camera.
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, m_near});
    // The direction comes from the offset to the camera, which needs a non-zero near distance to
    // have a length.
    return Ray(onNear, onNear - GetTransform()->Position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

// The camera shares ownership of the buffer. Adding the same one twice attaches it twice.
void Camera::AddCommandBuffer(CameraEvent when, std::shared_ptr<CommandBuffer> buffer) {
    if (buffer == nullptr) {
        return;
    }
    m_commandBuffers.push_back({when, std::move(buffer)});
}

void Camera::RemoveCommandBuffer(CameraEvent when, const std::shared_ptr<CommandBuffer>& buffer) {
    // Removes every attachment matching both event and buffer; the same buffer at another event
    // stays.
    std::erase_if(m_commandBuffers, [&](const AttachedBuffer& attached) {
        return attached.When == when && attached.Buffer == buffer;
    });
}

void Camera::RemoveCommandBuffers(CameraEvent when) {
    std::erase_if(m_commandBuffers, [&](const AttachedBuffer& attached) { return attached.When == when; });
}

void Camera::RemoveAllCommandBuffers() {
    m_commandBuffers.clear();
}

// Returns a new list in the order of attachment, so changing it does not alter the camera, though
// the buffers themselves are shared.
std::vector<std::shared_ptr<CommandBuffer>> Camera::GetCommandBuffers(CameraEvent when) const {
    std::vector<std::shared_ptr<CommandBuffer>> result;
    for (const AttachedBuffer& attached : m_commandBuffers) {
        if (attached.When == when) {
            result.push_back(attached.Buffer);
        }
    }
    return result;
}

} // namespace platform
