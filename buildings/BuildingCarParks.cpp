#include "buildings/BuildingCarParks.h"

#include "platform/scene/Log.h"

#include <algorithm>

void BuildingCarParks::SetBayCount(int count) {
    m_bays.resize(static_cast<size_t>(std::max(0, count)));
}

bool BuildingCarParks::HasFreeBay() const {
    return m_active &&
           std::any_of(m_bays.begin(), m_bays.end(), [](const auto& bay) { return bay == nullptr; });
}

int BuildingCarParks::AssignVehicle(Vehicle* vehicle) {
    if (!m_active) {
        return -1;
    }
    auto held = std::find(m_bays.begin(), m_bays.end(), vehicle);
    if (held != m_bays.end()) {
        return static_cast<int>(held - m_bays.begin());
    }
    auto free = std::find(m_bays.begin(), m_bays.end(), nullptr);
    if (free == m_bays.end()) {
        return -1;
    }
    *free = vehicle;
    return static_cast<int>(free - m_bays.begin());
}

int BuildingCarParks::RemoveVehicle(Vehicle* vehicle) {
    auto held = std::find(m_bays.begin(), m_bays.end(), vehicle);
    if (vehicle == nullptr || held == m_bays.end()) {
        platform::Log::Error("vehicle not assigned");
        return -1;
    }
    *held = nullptr;
    return static_cast<int>(held - m_bays.begin());
}

bool BuildingCarParks::IsVehicleAssigned(const Vehicle* vehicle) const {
    return vehicle != nullptr && std::find(m_bays.begin(), m_bays.end(), vehicle) != m_bays.end();
}

bool BuildingCarParks::IsUnoccupied() const {
    return std::all_of(m_bays.begin(), m_bays.end(), [](const auto& bay) { return bay == nullptr; });
}

std::vector<Vehicle*> BuildingCarParks::AssignedVehicles() const {
    std::vector<Vehicle*> result;
    for (const platform::Ref<Vehicle>& bay : m_bays) {
        if (Vehicle* vehicle = bay.Get()) {
            result.push_back(vehicle);
        }
    }
    return result;
}

void BuildingCarParks::Deactivate() {
    std::fill(m_bays.begin(), m_bays.end(), nullptr);
    m_active = false;
}
