#pragma once

// The vehicle object template (the entity with its idle sound) and the vehicle model template (root,
// body with its animations, lights and citizen figure).
namespace VehicleTemplates {

inline constexpr const char* kVehicleTemplate = "Vehicle";
inline constexpr const char* kModelTemplate = "VehicleModel";

void Register();

} // namespace VehicleTemplates
