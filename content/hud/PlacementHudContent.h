#pragma once

namespace platform {
class Transform;
}
class HUDPlacementMode;

// The HUD of the editing modes: the header and footer overlays, the options bar with its five buttons, the
// expansion feedback label, the refund label and the anchor that building cards fly to (1280 x 720
// reference; the floating pieces sit in canvas-centred coordinates).
struct PlacementHudContent {
    static constexpr const char* kOptionsName = "Options";
    static constexpr const char* kCancelName = "Cancel";
    static constexpr const char* kRotateName = "Rotate";
    static constexpr const char* kConfirmName = "Confirm";
    static constexpr const char* kConfirmInactiveName = "ConfirmInactive";
    static constexpr const char* kDeleteName = "Delete";
    static constexpr const char* kFooterCloseName = "Close";

    // Call after the fly-in's templates are registered and before the controller registers the menus.
    static HUDPlacementMode* Create(platform::Transform* canvas);
};
