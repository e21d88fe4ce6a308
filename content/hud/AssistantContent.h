#pragma once

namespace platform {
class Transform;
} // namespace platform
class DialogBuildingStatus;
class DialogDeliveries;
class DialogDeliveryTruckAsk;
class HUDAssistant;
class HUDHelpingHand;
class HUDManager;

// The advisor on the HUD canvas: its panel with the portrait and speech bubble in four layouts, the dimming
// overlay behind it, the intro's cinema bars, the helping hand and the finger drag.
struct AssistantContent {
    // Call after the HUD, whose buttons the hand points at, and before the controller registers the menus.
    struct Result {
        HUDAssistant* Advisor = nullptr;
        HUDHelpingHand* Hand = nullptr;
    };
    static Result Create(platform::Transform* canvas, const HUDManager* hud);

    struct HandTargets {
        platform::Transform* DeliveriesButton = nullptr;
        platform::Transform* ExpressPanel = nullptr;
        const DialogBuildingStatus* Status = nullptr;
        DialogDeliveries* Deliveries = nullptr;
        DialogDeliveryTruckAsk* TruckAsk = nullptr;
    };
    // Points the hand at the delivery panels and into the dialogs; call once they exist.
    static void AimHand(HUDHelpingHand& hand, const HandTargets& targets);
};
