#pragma once

class Vehicle;

// The citizen about to leave the city, as the HUD shows it.
class CitizenLeavingPort {
public:
    // Set while the implementing scene singleton lives; null means nobody listens.
    static inline CitizenLeavingPort* Instance = nullptr;

    virtual Vehicle* GetVehicle() const = 0;
    bool HasVehicles() const { return GetVehicle() != nullptr; }

protected:
    ~CitizenLeavingPort() = default;
};
