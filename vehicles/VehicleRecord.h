/*
 * Holds a commuter's identity, building links and mood as plain values with defaults, ready for
 * JSON storage.
 */
#pragma once

#include "platform/storage/JsonRecord.h"

#include <cstdint>
#include <string>

// The saved record of one commuter.
struct VehicleRecord {
    int64_t SpawnId = 0;
    std::string EntityType;
    std::string DriveType;
    // Buildings are linked by id, not pointer; -1 is the default.
    int64_t BuildingSpawnIdWork = -1;
    int64_t BuildingSpawnIdRest = -1;
    int64_t BuildingSpawnIdPlay = -1;
    float Happiness = 0.0f;
    float TimeUntilLeave = -1.0f;
    int32_t LastActiveCount = 0;
    bool LikesRevealed = false;
    // A new field must be listed here too, or it is not saved.
    PLATFORM_JSON_RECORD(VehicleRecord, SpawnId, EntityType, DriveType, BuildingSpawnIdWork,
                         BuildingSpawnIdRest, BuildingSpawnIdPlay, Happiness, TimeUntilLeave, LastActiveCount,
                         LikesRevealed);
};
