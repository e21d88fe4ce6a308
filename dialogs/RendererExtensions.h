#pragma once

namespace platform {
class Camera;
class RectTransform;
} // namespace platform

// On-screen tests of a UI rectangle seen through a camera (null: a screen-space canvas).
struct RendererExtensions {
    // How many of the rectangle's four world corners project inside the screen (x and y only).
    static int CountCornersVisibleFrom(const platform::RectTransform& rectTransform,
                                       const platform::Camera* camera);
    static bool IsFullyVisibleFrom(const platform::RectTransform& rectTransform,
                                   const platform::Camera* camera) {
        return CountCornersVisibleFrom(rectTransform, camera) == 4;
    }
    static bool IsVisibleFrom(const platform::RectTransform& rectTransform, const platform::Camera* camera) {
        return CountCornersVisibleFrom(rectTransform, camera) > 0;
    }
};
