/*
 * A JSON-serialisable pair of spawn id and tile, starting at Invalid::TilePos.
 */
#pragma once

#include "core/Invalid.h"
#include "core/Vector2i.h"
#include "platform/storage/JsonRecord.h"

#include <cstdint>

struct RoadRecord {
    int64_t SpawnId = 0;
    Vector2i TilePos = Invalid::TilePos;
    PLATFORM_JSON_RECORD(RoadRecord, SpawnId, TilePos);
};
