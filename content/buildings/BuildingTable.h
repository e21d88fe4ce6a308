#pragma once

#include "buildings/ResourceType.h"
#include "core/EntityRarity.h"
#include "core/EntityType.h"
#include "core/WRPType.h"
#include "platform/storage/JsonRecord.h"
#include "platform/text/EnumText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class BuildingDatabase;

namespace platform {
class Transform;
}

// The building types as authored in content/data/buildings.json: one row per type with its levels. The
// rows become the BuildingData and BuildingLevel records under the database object, which validates them.
struct BuildingTable {
    struct VariantRow {
        std::string Template;
        bool UsesChromaKeys = false;
        int32_t Cost = 0;
        PLATFORM_JSON_RECORD(VariantRow, Template, UsesChromaKeys, Cost);
    };

    struct CarParksRow {
        std::vector<int32_t> Front;
        std::vector<int32_t> Back;
        std::vector<int32_t> Left;
        std::vector<int32_t> Right;
        PLATFORM_JSON_RECORD(CarParksRow, Front, Back, Left, Right);
    };

    struct PriceRow {
        int32_t Cards = 0;
        int32_t Coins = 0;
        int32_t Gems = 0;
        PLATFORM_JSON_RECORD(PriceRow, Cards, Coins, Gems);
    };

    struct CoinSupplyRow {
        int32_t CollectOnBuild = 0;
        int32_t ProductionCapacity = 0;
        int32_t SecondsToProduce = 0;
        PLATFORM_JSON_RECORD(CoinSupplyRow, CollectOnBuild, ProductionCapacity, SecondsToProduce);
    };

    struct ResourceSupplyRow {
        int32_t CollectOnBuild = 0;
        int32_t StorageCapacity = 0;
        int32_t ProductionCapacity = 0;
        int32_t SecondsToProduce = 0;
        PLATFORM_JSON_RECORD(ResourceSupplyRow, CollectOnBuild, StorageCapacity, ProductionCapacity,
                             SecondsToProduce);
    };

    struct ResourceDemandRow {
        float PowerUsagePerSec = 0.0f;
        int32_t PowerRequirement = 0;
        PLATFORM_JSON_RECORD(ResourceDemandRow, PowerUsagePerSec, PowerRequirement);
    };

    struct LevelRow {
        std::string Name;
        std::vector<VariantRow> Variants;
        std::vector<int32_t> ExtraIlluminated;
        std::vector<int32_t> ExtraTranslucent;
        std::vector<int32_t> ExtraDisabled;
        CarParksRow CarParks;
        PriceRow Price;
        CoinSupplyRow CoinSupply;
        ResourceSupplyRow ResourceSupply;
        ResourceDemandRow ResourceDemand;
        std::string Notes;
        PLATFORM_JSON_RECORD(LevelRow, Name, Variants, ExtraIlluminated, ExtraTranslucent, ExtraDisabled,
                             CarParks, Price, CoinSupply, ResourceSupply, ResourceDemand, Notes);
    };

    struct TypeRow {
        platform::EnumText<::EntityType> EntityType = ::EntityType::None;
        std::string Title;
        std::string Description;
        platform::EnumText<EntityRarity> Rarity = EntityRarity::None;
        platform::EnumText<WRPType> Role = WRPType::None;
        platform::EnumText<::ResourceType> Resource = ::ResourceType::None;
        int32_t TileSizeX = 1;
        int32_t TileSizeY = 1;
        int32_t NumberOfVariants = 1;
        bool HiddenCard = false;
        std::vector<LevelRow> Levels;
        PLATFORM_JSON_RECORD(TypeRow, EntityType, Title, Description, Rarity, Role, Resource, TileSizeX,
                             TileSizeY, NumberOfVariants, HiddenCard, Levels);
    };

    // content/data/buildings.json under the data folder.
    static std::string DefaultPath();
    // The rows of the file's "Types" array; a row that does not read is logged and skipped, an unreadable
    // file logged and read as no rows.
    static std::vector<TypeRow> Read(std::string_view path);
    static std::vector<TypeRow> Parse(std::string_view text, std::string_view source);
    // One child object per row (named after its type) with its level objects, under the parent.
    static void CreateRecords(const std::vector<TypeRow>& rows, platform::Transform* parent);
    // The database object with the shipped table's records; it validates them as it wakes.
    static BuildingDatabase* Install(platform::Transform* parent = nullptr);
};
