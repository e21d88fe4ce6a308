#include "hud/HUDCitizenLeaving.h"

#include "platform/scene/SingletonGuard.h"
#include "render/CameraController.h"
#include "vehicles/Vehicle.h"

void HUDCitizenLeaving::Awake() {
    platform::SingletonGuard::Claim(Instance, this, "HUDCitizenLeaving");
    CitizenLeavingPort::Instance = Instance;
}

void HUDCitizenLeaving::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
    CitizenLeavingPort::Instance = Instance;
}

void HUDCitizenLeaving::SetVehicle(Vehicle* vehicle) {
    m_vehicle = vehicle;
}

Vehicle* HUDCitizenLeaving::GetVehicle() const {
    return m_vehicle.Get();
}

bool HUDCitizenLeaving::IsTrackingVehicle() const {
    const Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr || CameraController::Instance == nullptr) {
        return false;
    }
    return CameraController::Instance->TrackingTarget() == vehicle->GetTransform();
}
