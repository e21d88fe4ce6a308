/*
 * Keeps one reward truck's place from assignment to collection and turns its timing into HUD text.
 * Assigning a type loads its timing data and leaves both times unscheduled; the schedule itself
 * lives in m_spawnData and is set through that object. Spawning creates the vehicle and keeps a
 * reference to it, which the header's state queries combine with the type and the schedule. The
 * HUD text follows the state passed in by the caller, not those queries.
 */
#include "vehicles/DeliverySlot.h"

#include "core/Utils.h"
#include "map/Map.h"
#include "platform/scene/Log.h"

#include <algorithm>
#include <cmath>

const std::string DeliverySlot::kEmptyText = "Delivery Slot";
const std::string DeliverySlot::kArrivedText = "Arrived!";

// The type has to reach m_spawnData first, because SecsEnRoute reads the vehicle data looked up
// there.
void DeliverySlot::Assign(EntityType entityType) {
    m_entityType = entityType;
    m_spawnData.SetEntityType(entityType);
    // Rounded half to even, as the default floating-point rounding mode does.
    const int enRoute = static_cast<int>(std::nearbyint(m_spawnData.SecsEnRoute()));
    m_hudStringLocked = BuildString("", enRoute);
    m_hudStringReadyToOrder = m_hudStringLocked;
    m_hudState = HUDState::Empty;
}

// Only drops the reference to the truck; nothing here despawns the vehicle.
void DeliverySlot::Unassign() {
    m_entityType = EntityType::None;
    m_spawnData.Reset(0.0, 0.0);
    m_vehicle = nullptr;
    m_hudState = HUDState::Empty;
}

bool DeliverySlot::Spawn(bool spawnAtParkingBay) {
    if (Map::Instance == nullptr) {
        platform::Log::Error("DeliverySlot: no map to spawn the reward truck in");
        return false;
    }
    Vehicle* truck = Vehicle::Spawn(m_entityType, Vehicle::DriveType::RewardDelivery);
    m_vehicle = truck;
    // The truck learns its bay before it may be told to snap, since snapping needs to know which
    // bay to stand in.
    truck->SendMessage(VehicleMessage::SetParkingBay, m_parkingBayId);
    if (spawnAtParkingBay) {
        truck->SendMessage(VehicleMessage::SnapToParkingBay);
    }
    return true;
}

const std::string& DeliverySlot::GetHUDText(HUDState state) {
    m_hudState = state;
    switch (state) {
    case HUDState::Locked:
        return m_hudStringLocked;
    case HUDState::ReadyToOrder:
        return m_hudStringReadyToOrder;
    case HUDState::EnRoute: {
        const int secs = m_spawnData.SecsUntilArrival_Int();
        // The text depends on the whole second alone, so calls within the same second reuse the
        // stored string.
        if (secs != m_hudSecsUntilArrival_Int) {
            m_hudSecsUntilArrival_Int = secs;
            m_hudStringEnRoute = BuildString("", secs);
        }
        return m_hudStringEnRoute;
    }
    case HUDState::Arrived: {
        // A truck with no departure time may stay indefinitely, so it shows a fixed text instead
        // of a countdown.
        if (!m_spawnData.IsScheduledToDepart()) {
            return kArrivedText;
        }
        const int secs = m_spawnData.SecsUntilDeparture_Int();
        if (secs != m_hudSecsUntilDeparture_Int) {
            m_hudSecsUntilDeparture_Int = secs;
            m_hudStringArrived = BuildString("", secs);
        }
        return m_hudStringArrived;
    }
    case HUDState::Empty:
        break;
    }
    return kEmptyText;
}

std::string DeliverySlot::BuildString(std::string_view prefix, int totalSeconds) {
    // A countdown read a frame after it passed would otherwise show "-1 min -5 sec".
    const int s = std::max(totalSeconds, 0);
    if (s >= 86400) {
        const int days = s / 86400;
        // Hours left after the full days: 172799 s gives 1 day and 47 - 24 = 23 hr, while 172800 s
        // gives "2 days 0 hr".
        const int hours = s / 3600 - 24 * days;
        return Utils::Format("{0}{1}{2}{3} hr", prefix, days, s <= 172799 ? " day " : " days ", hours);
    }
    const int hours = s / 3600;
    // Minutes left after the full hours: 7384 s gives 2 hr and 123 - 120 = 3 min, and the
    // remaining 4 s are not shown.
    const int minutes = s / 60 - 60 * hours;
    if (hours <= 0) {
        return Utils::Format("{0}{1} min {2} sec", prefix, minutes, s % 60);
    }
    return Utils::Format("{0}{1} hr {2} min", prefix, hours, minutes);
}
