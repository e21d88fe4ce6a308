#pragma once

#include "core/EntityType.h"
#include "platform/math/Color.h"
#include "platform/ui/Sprite.h"

#include <string>

class CitizenData;
class DeliveryData;

// Pictures of the vehicles drawn from their own models: the citizen portraits, the truck icons of the
// delivery lists and the side view of a truck driving across a dialog. Each is drawn once per name and kept
// in the sprite atlas.
struct VehiclePictures {
    static constexpr int kIconSize = 64;
    static constexpr int kSideWidth = 160;
    static constexpr int kSideHeight = 88;

    // The scene's record of that truck with its model; null when the vehicle table is not in the scene.
    static const DeliveryData* FindTruck(EntityType type);
    // The citizen standing in front of their car, on a pale backdrop of the car's colour.
    static platform::SpritePtr Portrait(const std::string& name, platform::Color body,
                                        const CitizenData& citizen);
    // A citizen on their own, in a shirt of that colour, on a pale backdrop of it.
    static platform::SpritePtr Figure(const std::string& name, platform::Color shirt);
    // The truck from the game's angle, on a pale backdrop of its colour.
    static platform::SpritePtr TruckIcon(const std::string& name, platform::Color body,
                                         const DeliveryData& truck);
    // The truck seen from its side, its cab to the right, on a clear background.
    static platform::SpritePtr TruckSide(const std::string& name, const DeliveryData& truck);
};
