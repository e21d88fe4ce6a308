#pragma once

namespace platform {
class Transform;
}

class HUDResourcesGained;

// The in-world markers and the reward fly-in: their templates (the info marker, the flying icon, the
// floating collect label) and their managers on the HUD canvas.
struct MarkersContent {
    static constexpr const char* kInfoTemplate = "UIInfo";
    static constexpr const char* kIconTemplate = "RewardIcon";
    static constexpr const char* kCollectLabelTemplate = "InGameCollect";
    static constexpr int kCollectLabelPoolSize = 8;

    static void RegisterTemplates();
    // The fly-in at the canvas centre; fills in the economy's resource icons where it has none.
    static HUDResourcesGained* CreateFlyIn(platform::Transform* canvas);
    // The label manager at the canvas centre with the labels' pool, and the world-space marker manager.
    static void CreateMarkerManagers(platform::Transform* canvas);
};
