#include "hud/HUDCitizenLeaving.h"

#include "render/CameraController.h"
#include "vehicles/Vehicle.h"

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
