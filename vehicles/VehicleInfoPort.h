#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Port.h"
#include "platform/ui/Sprite.h"

#include <string_view>

namespace platform {
class Component;
}

class Vehicle;

// The in-world info widgets of vehicles: the vehicle owns its widget, names it after itself and keeps it
// above the car; its behaviours ask for the collect icon or the thought bubble.
class VehicleInfoPort : public platform::Port<VehicleInfoPort> {
public:
    // A new widget showing the name and level 1, its collect button bound to the vehicle; in the
    // depth-sorted list when sorted. Null when none can be made.
    virtual platform::Component* SpawnInfoWidget(Vehicle& /*vehicle*/, bool /*sorted*/,
                                                 std::string_view /*name*/) {
        return nullptr;
    }
    virtual void DespawnInfoWidget(platform::Component& /*widget*/) {}
    virtual void RenameInfoWidget(platform::Component& /*widget*/, std::string_view /*name*/) {}
    virtual void MoveInfoWidget(platform::Component& /*widget*/, platform::Vector3 /*worldPos*/) {}
    virtual void ShowCollect(platform::Component& /*widget*/, platform::SpritePtr /*icon*/) {}
    virtual void ShowThoughtBubble(platform::Component& /*widget*/, platform::SpritePtr /*icon*/,
                                   platform::SpritePtr /*sub*/) {}
    // Only when the collect icon is the one asked for.
    virtual void HideCollect(platform::Component& /*widget*/) {}

protected:
    ~VehicleInfoPort() = default;
};
