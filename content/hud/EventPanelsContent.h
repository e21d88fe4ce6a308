#pragma once

namespace platform {
class Transform;
} // namespace platform

// The panels of one event each: the saucer attack's health bar, reward and action prompt that follows the
// saucer; and the framed picture-in-picture view with its second camera.
struct EventPanelsContent {
    static void CreateDisasterPanel(platform::Transform* canvas);
    static void CreatePictureInPicture(platform::Transform* canvas);
};
