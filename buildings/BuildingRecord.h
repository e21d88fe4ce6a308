/*
 * Carries a building's persisted state as plain values with defaults, compared member by member;
 * the JSON macro names the fields separately, so a newly added field must be listed there as well
 * to be stored.
 */
#pragma once

#include "core/Invalid.h"
#include "core/Vector2i.h"
#include "platform/storage/JsonRecord.h"

#include <cstdint>
#include <string>

// The saved record of one building.
struct BuildingRecord {
    int64_t SpawnId = 0;
    std::string EntityType;
    int32_t Variant = 0;
    int32_t Level = 1;
    int32_t ExtraData = -1;
    Vector2i TilePos = Invalid::TilePos;
    int32_t Heading = 0;
    float ResourceProduction = 0.0f;
    float CoinProduction = 0.0f;
    friend bool operator==(const BuildingRecord&, const BuildingRecord&) = default;
    PLATFORM_JSON_RECORD(BuildingRecord, SpawnId, EntityType, Variant, Level, ExtraData, TilePos, Heading,
                         ResourceProduction, CoinProduction);
};
