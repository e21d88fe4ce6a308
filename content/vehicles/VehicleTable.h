#pragma once

#include "core/EntityRarity.h"
#include "core/EntityType.h"
#include "platform/storage/JsonRecord.h"
#include "platform/text/EnumText.h"

#include <string>
#include <string_view>
#include <vector>

class VehicleDatabase;

namespace platform {
class Transform;
}

// The vehicle types as authored in content/data/vehicles.json: the four citizen pools, one row per citizen
// car and one per delivery truck. The rows become the records below the vehicle database, which validates
// them when it wakes.
struct VehicleTable {
    struct PoolRow {
        platform::EnumText<EntityRarity> Rarity = EntityRarity::None;
        float WaitTimeAtGateSecs = 0.0f;
        int32_t AcceptPriceCoins = 0;
        float FoodUsagePerSec = 0.0f;
        int32_t FoodRequirement = 0;
        PLATFORM_JSON_RECORD(PoolRow, Rarity, WaitTimeAtGateSecs, AcceptPriceCoins, FoodUsagePerSec,
                             FoodRequirement);
    };

    struct CarRow {
        platform::EnumText<::EntityType> EntityType = ::EntityType::None;
        std::string Name;
        platform::EnumText<EntityRarity> Pool = EntityRarity::None;
        platform::EnumText<::EntityType> FavouriteThing = ::EntityType::None;
        int32_t FavouritesRequired = 1;
        std::string Body;
        std::vector<float> Color;
        std::vector<float> Trim;
        float VehicleScale = 1.0f;
        float CitizenScale = 0.5f;
        PLATFORM_JSON_RECORD(CarRow, EntityType, Name, Pool, FavouriteThing, FavouritesRequired, Body, Color,
                             Trim, VehicleScale, CitizenScale);
    };

    struct TruckRow {
        platform::EnumText<::EntityType> EntityType = ::EntityType::None;
        std::string Name;
        std::string Kind;
        std::vector<float> Color;
        float EnRouteSecs = 0.0f;
        float AvailableSecs = 0.0f;
        bool Lights = false;
        PLATFORM_JSON_RECORD(TruckRow, EntityType, Name, Kind, Color, EnRouteSecs, AvailableSecs, Lights);
    };

    std::vector<PoolRow> Pools;
    std::vector<CarRow> Cars;
    std::vector<TruckRow> Trucks;
    // Names of the vehicle types that pass on the highway; read one by one, so one bad name costs only
    // itself.
    std::vector<std::string> HighwayPool;
    PLATFORM_JSON_RECORD(VehicleTable, Pools, Cars, Trucks, HighwayPool);

    // content/data/vehicles.json under the data folder.
    static std::string DefaultPath();
    // An unreadable file is logged and read as an empty table.
    static VehicleTable Read(std::string_view path);
    static VehicleTable Parse(std::string_view text, std::string_view source);
    // The trucks root and the pool objects with their car records, below the parent.
    void CreateRecords(platform::Transform* parent) const;
    // The pool names that are car or truck types of this table; each other one is logged and skipped.
    std::vector<::EntityType> HighwayPoolTypes() const;
    // The database object with the shipped table's records and the model template, the vehicle behaviours
    // and the highway traffic.
    static VehicleDatabase* Install(platform::Transform* parent = nullptr);
};
