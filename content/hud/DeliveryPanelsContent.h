#pragma once

namespace platform {
class Transform;
} // namespace platform
class HUDLayout;

// The HUD's two delivery panels: the deliveries button with one bay lamp per reward slot, its action
// picture and alert badge; and the express panel of a truck on its way with its arrival bar, countdown,
// gem price and a scrolling stripe.
struct DeliveryPanelsContent {
    // Returns the button's truck icon, where won trucks fly to.
    static platform::Transform* CreateDeliveriesButton(platform::Transform* canvas, HUDLayout& layout);
    // The panel, which the helping hand points at.
    static platform::Transform* CreateExpressPanel(platform::Transform* canvas, HUDLayout& layout);
};
