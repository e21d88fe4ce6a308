#pragma once

#include <functional>

class Vehicle;

// The vehicle object template (the entity with its idle sound) and the vehicle model template (root,
// body with its animations, lights and citizen figure).
namespace VehicleTemplates {

inline constexpr const char* kVehicleTemplate = "Vehicle";
inline constexpr const char* kModelTemplate = "VehicleModel";

void Register();
// Applied to the vehicle of every instance built from the vehicle template from now on.
void SetVehicleTuning(std::function<void(Vehicle&)> tune);

} // namespace VehicleTemplates
