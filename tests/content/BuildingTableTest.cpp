#include "content/buildings/BuildingTable.h"

#include "ShippedBuildingTable.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "buildings/BuildingLevel.h"
#include "core/Entity.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/text/EnumNames.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using BuildingTableTest = ShippedBuildingTable;

TEST_F(BuildingTableTest, TheShippedTableHoldsEveryBuildingTypeWithoutAComplaint) {
    EXPECT_EQ(m_log.Messages(platform::LogLevel::Error), std::vector<std::string>{});
    EXPECT_EQ(m_log.Count(platform::LogLevel::Warning), 0u);
    ASSERT_EQ(m_database->m_typeStrings.size(), Entity::BuildingTypes.size());
    for (EntityType type : Entity::BuildingTypes) {
        const BuildingData* data = m_database->GetBuildingData(type);
        ASSERT_NE(data, nullptr) << platform::EnumToString(type);
        EXPECT_FALSE(data->m_title.empty()) << platform::EnumToString(type);
        EXPECT_GT(data->m_tileSizeX * data->m_tileSizeY, 0) << platform::EnumToString(type);
        for (const auto& [number, level] : data->BuildingLevels()) {
            EXPECT_GE(static_cast<int>(level->m_variants.size()), data->m_numberOfVariants)
                << platform::EnumToString(type) << " level " << number;
        }
    }
}

TEST_F(BuildingTableTest, EveryCommuteLevelHasADrivewayAndRolesMatchTheCategories) {
    for (EntityType type : Entity::CommuteBuildingTypes) {
        const BuildingData* data = m_database->GetBuildingData(type);
        ASSERT_NE(data, nullptr);
        EXPECT_NE(data->m_WRPType, WRPType::None) << platform::EnumToString(type);
        for (const auto& [number, level] : data->BuildingLevels()) {
            EXPECT_GT(level->m_carParks.Count(), 0) << platform::EnumToString(type) << " level " << number;
        }
    }
    for (EntityType type : Entity::WorkplacePowerBuildingTypes) {
        EXPECT_TRUE(m_database->GetBuildingData(type)->IsPowerProducingBuilding());
    }
}

// Each upgrade must be worth its price: it costs more and yields more than the level before.
TEST_F(BuildingTableTest, EachLevelCostsMoreAndYieldsMoreThanTheOneBefore) {
    for (EntityType type : Entity::CardBuildingTypes) {
        const BuildingData* data = m_database->GetBuildingData(type);
        ASSERT_NE(data, nullptr);
        const BuildingLevel* previous = nullptr;
        for (const auto& [number, level] : data->BuildingLevels()) {
            const std::string label = platform::EnumToString(type) + " level " + std::to_string(number);
            EXPECT_GT(level->m_cost.m_priceCoins, 0) << label;
            if (previous != nullptr) {
                EXPECT_GT(level->m_cost.m_priceCoins, previous->m_cost.m_priceCoins) << label;
                EXPECT_GE(level->MaxCoinProductionRate(), previous->MaxCoinProductionRate()) << label;
                EXPECT_GE(level->MaxResourceProductionRate(), previous->MaxResourceProductionRate()) << label;
                EXPECT_GT(
                    level->MaxCoinProductionRate() + level->MaxResourceProductionRate() +
                        static_cast<float>(level->m_carParks.Count() + level->m_coinSupply.m_collectOnBuild),
                    previous->MaxCoinProductionRate() + previous->MaxResourceProductionRate() +
                        static_cast<float>(previous->m_carParks.Count() +
                                           previous->m_coinSupply.m_collectOnBuild))
                    << label;
            }
            previous = level;
        }
    }
}

TEST(BuildingTableParseTest, ARecordThatDoesNotReadIsLoggedAndSkipped) {
    platform::Log::SetConsoleEnabled(false);
    platform::LogCapture log;
    const auto rows = BuildingTable::Parse(
        R"({"Types": [{"EntityType": "House1", "TileSizeX": "wide"}, {"EntityType": "House2", "Title": "Hut"}]})",
        "test");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Title, "Hut");
    EXPECT_TRUE(log.ContainsPrefix("bad building record 0 in test: "));
    EXPECT_TRUE(BuildingTable::Parse("[1, 2]", "list").empty());
    EXPECT_TRUE(log.Contains("building table list has no Types array: not a JSON object: an array"));
    platform::Log::SetConsoleEnabled(true);
}

} // namespace
