#pragma once

namespace platform {
class Transform;
}
class HUDRoadPlacement;

// The road tool's HUD: the build and demolish toggles under the placement header, the texts and pictures
// of the two modes, and the tool's tip.
struct RoadHudContent {
    static constexpr const char* kBuildToggleName = "Build";
    static constexpr const char* kDemolishToggleName = "Demolish";

    // Call after the road tool and the placement HUD exist and before the controller registers the menus.
    static HUDRoadPlacement* Create(platform::Transform* canvas);
};
