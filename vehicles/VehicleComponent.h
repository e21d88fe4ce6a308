#pragma once

#include "core/WRPType.h"
#include "platform/scene/Component.h"

#include <any>
#include <cstddef>
#include <cstdint>

class Vehicle;

namespace platform {
class GameObject;
}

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

// The behaviours a drive type can attach; each has one typed slot on the vehicle.
enum class VehicleComponentKind : int32_t {
    Collect = 0,
    Commute = 1,
    Highway = 2,
    Queue = 3,
    Delivery = 4,
    LeaveCity = 5,
    AdWatch = 6,
};
inline constexpr size_t kVehicleComponentKindCount = 7;

// Base of the behaviours that a vehicle's drive type attaches to its object.
class VehicleComponent : public platform::Component {
public:
    virtual void Init(Vehicle* baseVehicle) = 0;
    virtual void Tick() = 0;
    virtual void Message(VehicleMessage msg, const std::any& data) = 0;
    virtual float GetSpeedScale() = 0;
};

// Implemented by the gate queue and delivery behaviours: a departing vehicle that is leaving does not wait
// for its first tile to clear.
class VehicleDepartureHold {
public:
    virtual bool IsLeaving() const = 0;

protected:
    ~VehicleDepartureHold() = default;
};

// Implemented by the commute behaviour: a commuter without a target of its own gives up looking for a route.
class CommuteTargetSource {
public:
    virtual WRPType VehicleCommuteTarget() const = 0;

protected:
    ~CommuteTargetSource() = default;
};

// Where each behaviour kind's class registers how it is added to a vehicle's object. A kind that nobody
// registered is not attached.
class VehicleComponentFactory {
public:
    using Factory = VehicleComponent* (*)(platform::GameObject& vehicleObject);

    static void Register(VehicleComponentKind kind, Factory factory) { Slot(kind) = factory; }
    static Factory Get(VehicleComponentKind kind) { return Slot(kind); }

    template <typename T>
    static VehicleComponent* Add(platform::GameObject& vehicleObject);

private:
    static Factory& Slot(VehicleComponentKind kind) {
        static Factory factories[kVehicleComponentKindCount] = {};
        return factories[static_cast<size_t>(kind)];
    }
};

#include "platform/scene/GameObject.h"

template <typename T>
VehicleComponent* VehicleComponentFactory::Add(platform::GameObject& vehicleObject) {
    return vehicleObject.AddComponent<T>();
}
