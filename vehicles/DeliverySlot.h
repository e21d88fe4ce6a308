#pragma once

#include "core/EntityType.h"
#include "platform/scene/Ref.h"
#include "vehicles/DeliverySpawnData.h"
#include "vehicles/Vehicle.h"

#include <cstdint>
#include <string>
#include <string_view>

// One of the three places a won reward truck waits in until it is ordered, drives in and is collected.
class DeliverySlot {
public:
    enum class HUDState : int32_t {
        Empty = 0,
        Locked = 1,
        ReadyToOrder = 2,
        EnRoute = 3,
        Arrived = 4,
    };

    EntityType m_entityType = EntityType::None;
    DeliverySpawnData m_spawnData;
    platform::Ref<Vehicle> m_vehicle;
    HUDState m_hudState = HUDState::Empty;
    int m_slotId = 0;
    // The bay of the reward delivery building the truck parks in.
    int m_parkingBayId = 0;
    int m_hudSecsUntilArrival_Int = -1;
    int m_hudSecsUntilDeparture_Int = -1;
    std::string m_hudStringEnRoute;
    std::string m_hudStringArrived;
    std::string m_hudStringLocked;
    std::string m_hudStringReadyToOrder;

    bool IsAssigned() const { return m_entityType != EntityType::None; }
    bool IsFree() const { return !IsAssigned(); }
    bool IsSpawned() const { return IsAssigned() && m_vehicle; }
    bool IsEnRoute() const { return IsAssigned() && !m_vehicle && m_spawnData.IsScheduledToArrive(); }
    bool IsReadyToOrder() const { return IsAssigned() && !m_vehicle && !m_spawnData.IsScheduledToArrive(); }

    // Holds the type, unscheduled; the locked and ready texts show its en-route time.
    void Assign(EntityType entityType);
    void Unassign();
    // The truck drives in from outside the city, or stands parked in its bay at once. False without a map.
    bool Spawn(bool spawnAtParkingBay);
    // Stores the state, then gives its text; countdowns are rebuilt only when their whole second changes.
    const std::string& GetHUDText(HUDState state);
    // "1 day 0 hr", "2 days 7 hr", "2 hr 15 min", "5 min 0 sec"; a negative time reads as 0.
    static std::string BuildString(std::string_view prefix, int totalSeconds);

private:
    static const std::string kEmptyText;
    static const std::string kArrivedText;
};
