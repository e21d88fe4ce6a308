#pragma once

namespace platform {
class Transform;
} // namespace platform
class DialogBuildingStatus;
class DialogDeliveries;
class DialogDeliveryTruckAsk;
class HUDAssistant;
class HUDManager;

// The advisor on the HUD canvas: its panel with the portrait and speech bubble in four layouts, the dimming
// overlay behind it, the intro's cinema bars, the helping hand and the finger drag.
struct AssistantContent {
    // Call after the HUD, whose buttons the hand points at, and before the controller registers the menus.
    static HUDAssistant* Create(platform::Transform* canvas, const HUDManager* hud);
    // Points the hand at the delivery panels and into the dialogs; call once they exist.
    static void AimHandIntoDialogs(const DialogBuildingStatus& status, DialogDeliveries& deliveries,
                                   DialogDeliveryTruckAsk& truckAsk);
};
