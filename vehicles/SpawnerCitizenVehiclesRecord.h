#pragma once

#include "core/EntityRarity.h"
#include "platform/storage/JsonRecord.h"

#include <optional>
#include <string>
#include <vector>

struct SpawnerCitizenVehiclesRecord {
    struct Arrival {
        // The car type's member name.
        std::string EntityType;
        double TimeOfDeparture = 0.0;
        PLATFORM_JSON_RECORD(Arrival, EntityType, TimeOfDeparture);
    };

    // The citizen selector's remaining bag of rarities; missing means nothing was saved.
    std::optional<std::vector<EntityRarity>> AvailableRarities;
    int RarityMixBucketIndex = 0;
    float EnRouteTimeSpan = 0.0f;
    double TimeOfNextArrival = 0.0;
    // The gate queue, front first.
    std::optional<std::vector<Arrival>> Arrivals;
    PLATFORM_JSON_RECORD(SpawnerCitizenVehiclesRecord, AvailableRarities, RarityMixBucketIndex,
                         EnRouteTimeSpan, TimeOfNextArrival, Arrivals);
};
