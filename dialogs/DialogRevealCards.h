#pragma once

#include "core/EntityType.h"
#include "progression/DeliveryConfig.h"

#include <optional>

class Vehicle;

// The cards a delivery truck brings. Until the dealt reveal is built this draws the delivery and credits it
// at once: cards fly to the shop's stock, coins, gems and expansion cards go to the wallet, and a truck in
// the city drives off. Nothing of a paid or parked delivery is lost.
class DialogRevealCards {
public:
    // The truck's delivery; null truck for one got with gems. Returns what was credited.
    static std::optional<Delivered> Show(EntityType truckType, Vehicle* truck);
    static void Credit(const Delivered& delivery);
};
