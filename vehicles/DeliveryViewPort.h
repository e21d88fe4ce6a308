#pragma once

#include "core/EntityType.h"
#include "platform/scene/Port.h"

class Vehicle;

// What the delivery spawners ask of the view: the deliveries button's new-truck animation and the truck
// dialogs their buttons open.
class DeliveryViewPort : public platform::Port<DeliveryViewPort> {
public:
    virtual void PlayNewTruckAnimation() {}
    // The card reveal of a truck standing at its bay (null: the cards of an instant delivery).
    virtual void ShowRevealCards(EntityType /*truckType*/, Vehicle* /*truck*/) {}
    // The order dialog of a waiting truck, or the countdown of the next automatic one (slot -1).
    virtual void ShowDeliveryTruckAsk(EntityType /*truckType*/, Vehicle* /*truck*/, int /*slot*/) {}

protected:
    ~DeliveryViewPort() = default;
};
