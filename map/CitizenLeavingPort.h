#pragma once

#include "platform/scene/Port.h"

class Vehicle;

// The citizen about to leave the city, as the HUD shows it.
class CitizenLeavingPort : public platform::Port<CitizenLeavingPort> {
public:
    virtual Vehicle* GetVehicle() const { return nullptr; }
    bool HasVehicles() const { return GetVehicle() != nullptr; }

protected:
    ~CitizenLeavingPort() = default;
};
