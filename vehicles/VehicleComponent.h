#pragma once

#include "platform/scene/Component.h"

#include <any>
#include <cstdint>

class Vehicle;

// The messages a vehicle broadcasts to its behaviour components; a component ignores what it does not handle.
enum class VehicleMessage : int32_t {
    AskToCollect = 0,
    GeneratePath = 1,
    SetQueuePosition = 2,
    SetParkingBay = 3,
    SnapToParkingBay = 4,
    SnapToGate = 5,
    LeaveCity = 6,
    EnterCity = 7,
    AssignBuildings = 8,
    ReassignBuildings = 9,
    OnDespawn = 10,
};

// Base of the behaviours that a vehicle's drive type attaches to its object.
class VehicleComponent : public platform::Component {
public:
    virtual void Init(Vehicle* baseVehicle) = 0;
    virtual void Tick() = 0;
    virtual void Message(VehicleMessage msg, const std::any& data) = 0;
    virtual float GetSpeedScale() = 0;
};
