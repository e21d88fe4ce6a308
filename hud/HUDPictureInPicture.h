#pragma once

#include "hud/UIMenu.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

namespace platform {
class Camera;
class Canvas;
class Image;
class Transform;
} // namespace platform

// A second camera's picture inside a framed image of the HUD. A scene singleton.
class HUDPictureInPicture : public platform::SceneSingleton<HUDPictureInPicture, UIMenu> {
public:
    // Marks where the second camera draws; its centre is left open.
    platform::Ref<platform::Image> m_PIPImage;
    // What the second camera keeps in view while watching, from `m_lookAtOffset` away.
    platform::Ref<platform::Transform> m_PIPCameraLookAt;
    platform::Vector3 m_lookAtOffset{7.0f, 6.0f, -7.0f};
    // Its object is active only while the panel is on screen.
    platform::Ref<platform::Camera> m_PIPCamera;
    // Left free inside the image, in canvas units.
    float m_borderSize = 3.0f;
    // A request to toggle the panel, taken in the next frame.
    bool m_toggleOnOff = false;

    // Hides the overlay at once and deactivates the second camera.
    void Reset();
    // Shows the panel with the second camera kept on `target` (a saucer attack) until StopWatching.
    void Watch(platform::Transform* target);
    void StopWatching();
    // The screen pixels the second camera draws into: the image's rectangle less its border.
    platform::Rect CameraPixelRect() const;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void SetCameraActive(bool active);
    void FollowLookAt(platform::Camera& camera) const;

    platform::Ref<platform::Canvas> m_canvas;
};
