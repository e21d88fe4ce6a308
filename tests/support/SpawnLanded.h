#pragma once

#include "buildings/Building.h"
#include "core/Vector2i.h"
#include "map/Map.h"
#include "platform/text/EnumNames.h"

namespace scenario {

// A building of `type` spawned through the restore path on the first spot of `tiles` where it lands, as a
// saved city brings it back; the spots where it cannot land are left as they were. Null when none fits.
template <typename Tiles>
Building* SpawnLandedOnFirstFree(EntityType type, const Tiles& tiles) {
    for (const Vector2i tile : tiles) {
        Building::Snapshot record;
        record.SpawnId = Map::Instance->GetNextSpawnId();
        record.EntityType = platform::EnumToString(type);
        record.TilePos = tile;
        Building* building = Building::Spawn(record);
        if (building != nullptr && building->Landed()) {
            return building;
        }
        if (building != nullptr) {
            building->Despawn();
        }
    }
    return nullptr;
}

} // namespace scenario
