#pragma once

#include "core/Vector2i.h"
#include "map/ExpansionTiers.h"
#include "platform/storage/JsonRecord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Map;

// The expansion zones as authored in content/data/expansion.json: the three price lists and the zone
// layout (farm buildings by tile and heading, grouped by zone number, with the cards each zone reveals).
struct ExpansionTable {
    struct CostRow {
        int32_t Coins = 0;
        int32_t Cards = 0;
        int32_t Population = 0;
        PLATFORM_JSON_RECORD(CostRow, Coins, Cards, Population);
    };

    struct BuildingRow {
        std::string EntityType;
        Vector2i TilePos;
        int32_t Heading = 0;
        PLATFORM_JSON_RECORD(BuildingRow, EntityType, TilePos, Heading);
    };

    struct ZoneRow {
        int32_t Zone = 0;
        std::vector<BuildingRow> Buildings;
        std::vector<std::string> Unlocks;
        PLATFORM_JSON_RECORD(ZoneRow, Zone, Buildings, Unlocks);
    };

    std::vector<CostRow> SmallZoneCosts;
    std::vector<CostRow> MediumZoneCosts;
    std::vector<CostRow> LargeZoneCosts;
    std::vector<ZoneRow> Zones;
    PLATFORM_JSON_RECORD(ExpansionTable, SmallZoneCosts, MediumZoneCosts, LargeZoneCosts, Zones);
};

struct ExpansionContent {
    static constexpr const char* kLayoutName = "ExpansionZones";
    static constexpr const char* kUnlockTag = "ExpansionUnlock";
    // Height of the unlock marker above the zone's ground.
    static constexpr float kUnlockHeight = 3.0f;

    static std::string TablePath();
    // An unreadable or rejected file is logged and gives an empty table.
    static ExpansionTable Read(std::string_view path);
    static ExpansionTable Parse(std::string_view text, std::string_view source);

    // A price list with a negative value, or an empty one, is logged and replaced by the built-in list.
    static std::vector<ExpansionTiers::ExpansionCost>
    ToCosts(const std::vector<ExpansionTable::CostRow>& rows, std::string_view listName);
    static std::vector<ExpansionTiers::ExpansionCost> DefaultCosts();

    // Fills the price lists and builds the zone layout under the map (inactive, so nothing in it is seen
    // or tapped). Rows naming no expansion farm, or a zone number twice, are logged and skipped.
    static void Install(const ExpansionTable& table, Map& map, ExpansionTiers& tiers);
};
