#pragma once

#include "platform/storage/JsonRecord.h"

// Saved with the city as "Resources"; the stocks include amounts still flying to the HUD.
struct ResourceRecord {
    int LevelPower = 0;
    int LevelFood = 0;
    int LevelRoads = 0;
    int StoragePower = 0;
    int StorageFood = 0;
    int StorageRoads = 0;
    friend bool operator==(const ResourceRecord&, const ResourceRecord&) = default;
    PLATFORM_JSON_RECORD(ResourceRecord, LevelPower, LevelFood, LevelRoads, StoragePower, StorageFood,
                         StorageRoads);
};
