#pragma once

namespace platform {
class Transform;
}

class DialogDeliveries;
class DialogDeliveryTruckAsk;

// The deliveries overview (three reward-slot rows and the free truck's panel) and the dialog of one truck
// (its cards by rarity, the order, get-it-now and send-away buttons).
struct DeliveryDialogsContent {
    static DialogDeliveries* CreateOverview(platform::Transform* canvas);
    static DialogDeliveryTruckAsk* CreateTruckAsk(platform::Transform* canvas);
};
