#pragma once

// Header only, so the vehicle benchmark drives the same traffic as the tests.
#include "platform/scene/GameObject.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleComponent.h"

#include <algorithm>
#include <any>

namespace support {

// Plain traffic: as fast as corners and the cars ahead allow.
class TrafficVehicle : public VehicleComponent {
public:
    void Init(Vehicle* baseVehicle) override { m_vehicle = baseVehicle; }
    void Tick() override {}
    void Message(VehicleMessage msg, const std::any& data) override {
        (void)msg;
        (void)data;
    }
    float GetSpeedScale() override {
        return std::min(m_vehicle->CornerSpeedScale(), m_vehicle->CollisionSpeedScale());
    }

private:
    Vehicle* m_vehicle = nullptr;
};

// For VehicleComponentFactory::Register.
inline VehicleComponent* AddTraffic(platform::GameObject& object) {
    return object.AddComponent<TrafficVehicle>();
}

} // namespace support
