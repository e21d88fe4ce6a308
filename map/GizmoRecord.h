/*
 * Holds what is needed to rebuild a road prop: identifier, type name, tile and heading in whole
 * degrees.
 */
#pragma once

#include "core/Invalid.h"
#include "core/Vector2i.h"
#include "platform/storage/JsonRecord.h"

#include <cstdint>
#include <string>

struct GizmoRecord {
    int64_t SpawnId = 0;
    std::string EntityType;
    Vector2i TilePos = Invalid::TilePos;
    int32_t Heading = 0;
    PLATFORM_JSON_RECORD(GizmoRecord, SpawnId, EntityType, TilePos, Heading);
};
