#pragma once

#include "buildings/BuildingRecord.h"
#include "map/GizmoRecord.h"
#include "map/RoadRecord.h"
#include "platform/storage/JsonRecord.h"
#include "vehicles/VehicleRecord.h"

#include <optional>
#include <vector>

// The map's part of the save file. A list missing from a stored record skips its restore step.
struct MapRecord {
    std::optional<std::vector<BuildingRecord>> Buildings;
    std::optional<std::vector<RoadRecord>> Roads;
    std::optional<std::vector<VehicleRecord>> Vehicles;
    std::optional<std::vector<GizmoRecord>> Gizmos;
    PLATFORM_JSON_RECORD(MapRecord, Buildings, Roads, Vehicles, Gizmos);
};
