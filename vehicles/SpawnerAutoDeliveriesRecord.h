#pragma once

#include "platform/storage/JsonRecord.h"

#include <optional>
#include <vector>

// Saved with the city. A missing bay list means nothing was saved.
struct SpawnerAutoDeliveriesRecord {
    // Indices of the bays holding a truck, ascending.
    std::optional<std::vector<int>> OccupiedBays;
    // City life time of the next arrival; 0 = none.
    double TimeOfNextArrival = 0.0;
    PLATFORM_JSON_RECORD(SpawnerAutoDeliveriesRecord, OccupiedBays, TimeOfNextArrival);
};
