#pragma once

#include "platform/scene/Ref.h"
#include "vehicles/Vehicle.h"

#include <vector>

// The parking bays of one building and the vehicles assigned to them. The least form: a number of bays,
// each empty or holding a vehicle; a bay whose vehicle was destroyed counts as free.
class BuildingCarParks {
public:
    void SetBayCount(int count);
    int NumBays() const { return static_cast<int>(m_bays.size()); }
    bool HasFreeBay() const;
    // Keeps the vehicle's bay, else takes the first free one: the bay index, or -1 when none is free or the
    // car parks are deactivated.
    int AssignVehicle(Vehicle* vehicle);
    // The freed bay; logs "vehicle not assigned" and returns -1 when the vehicle held none.
    int RemoveVehicle(Vehicle* vehicle);
    bool IsVehicleAssigned(const Vehicle* vehicle) const;
    // No vehicle holds any bay.
    bool IsUnoccupied() const;
    // The assigned vehicles in bay order.
    std::vector<Vehicle*> AssignedVehicles() const;
    // Frees every bay; later assignments are refused.
    void Deactivate();

private:
    std::vector<platform::Ref<Vehicle>> m_bays;
    bool m_active = true;
};
