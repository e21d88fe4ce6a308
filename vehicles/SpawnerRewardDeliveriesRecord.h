/*
 * Holds a spawner's running reward deliveries in a JSON form, the outer record wrapping a list of
 * per-slot entries.
 */
#pragma once

#include "platform/storage/JsonRecord.h"

#include <optional>
#include <string>
#include <vector>

struct ActiveDeliveryRecord {
    int Slot = 0;
    // The truck type's member name.
    std::string EntityType;
    // City life times; 0 = not scheduled.
    double TimeOfArrival = 0.0;
    double TimeOfDeparture = 0.0;
    PLATFORM_JSON_RECORD(ActiveDeliveryRecord, Slot, EntityType, TimeOfArrival, TimeOfDeparture);
};

struct SpawnerRewardDeliveriesRecord {
    // Optional, so a record without a list differs from one with an empty list.
    std::optional<std::vector<ActiveDeliveryRecord>> ActiveDeliveries;
    PLATFORM_JSON_RECORD(SpawnerRewardDeliveriesRecord, ActiveDeliveries);
};
