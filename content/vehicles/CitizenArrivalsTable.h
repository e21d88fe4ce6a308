#pragma once

#include "platform/storage/JsonRecord.h"
#include "progression/RarityMix.h"

#include <string>
#include <string_view>
#include <vector>

class SpawnerCitizenVehicles;

// The citizen arrivals as authored in content/data/citizens.json: the en-route table by city and queue
// population and the cycle of rarity buckets. Rows that cannot work are logged and left out; a table left
// with nothing usable falls back to one that does.
struct CitizenArrivalsTable {
    struct ArrivalRow {
        int32_t MinPopulation = 0;
        int32_t MaxPopulation = 0;
        float MinSecs = 0.0f;
        float MaxSecs = 0.0f;
        PLATFORM_JSON_RECORD(ArrivalRow, MinPopulation, MaxPopulation, MinSecs, MaxSecs);
    };

    std::vector<ArrivalRow> ArrivalTimes;
    std::vector<RarityMix> RarityMixBuckets;
    PLATFORM_JSON_RECORD(CitizenArrivalsTable, ArrivalTimes, RarityMixBuckets);

    // content/data/citizens.json under the data folder.
    static std::string DefaultPath();
    // An unreadable file is logged and read as an empty table (which then falls back).
    static CitizenArrivalsTable Read(std::string_view path);
    static CitizenArrivalsTable Parse(std::string_view text, std::string_view source);
    // Drops the rows that cannot work, each with an error, and falls back where nothing is left.
    void Validate();

    void ApplyTo(SpawnerCitizenVehicles& spawner) const;
    // The shipped table on the spawner, and the arrival behaviours registered for the vehicles.
    static void Install(SpawnerCitizenVehicles& spawner);
};
