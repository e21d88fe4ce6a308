#pragma once

#include "platform/math/Color.h"

#include <memory>
#include <string>

namespace platform {
class Mesh;
}

// Procedural low-poly vehicles: rounded-looking boxes on four dark wheels, windows, and head- and brake
// lights painted in the body material's two key colours so the lights switch at night.
namespace VehicleMeshes {

// Body styles by name ("Hatch", "Sedan", "Van", "Estate", "Pickup", "Coupe", "Jeep", "Limo", "Racer");
// rarer styles carry their trim as stripes, roof bars or a spoiler. An unknown style is a sedan.
std::shared_ptr<platform::Mesh> Car(const std::string& style, platform::Color body, platform::Color trim,
                                    int rarity);
// A cab with a cargo body shaped by the delivery kind ("Reward", "Auto", "AdWatch", "Tutorial").
std::shared_ptr<platform::Mesh> Truck(const std::string& kind, platform::Color body);
// The beacon lights of a truck that has them: a separate mesh the model switches.
std::shared_ptr<platform::Mesh> TruckLights();
// The little citizen who steps out at a building.
std::shared_ptr<platform::Mesh> Citizen(platform::Color shirt);

} // namespace VehicleMeshes
