/*
 * Checks the shipped building table for completeness and for game balance, and the table reader
 * for how it takes odd input. The tests on the shared fixture look types up in its database and
 * walk their levels; the balance tests carry a pointer to the level before, so they depend on
 * levels coming in rising order. The remaining tests call the reader and parser directly on files
 * and text of their own.
 */
#include "content/buildings/BuildingTable.h"

#include "ShippedBuildingTable.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "buildings/BuildingLevel.h"
#include "core/Entity.h"
#include "dialogs/BuildingStatusRules.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/storage/Paths.h"
#include "platform/text/EnumNames.h"
#include "support/TempFolder.h"

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace {

using BuildingTableTest = ShippedBuildingTable;

TEST_F(BuildingTableTest, TheShippedTableHoldsEveryBuildingTypeWithoutAComplaint) {
    // Comparing the list of messages instead of a count makes a failure print the errors
    // themselves.
    EXPECT_EQ(m_log.Messages(platform::LogLevel::Error), std::vector<std::string>{});
    EXPECT_EQ(m_log.Count(platform::LogLevel::Warning), 0u);
    // The equal size catches surplus entries, which the loop below would miss because it looks up
    // just the known types.
    ASSERT_EQ(m_database->m_typeStrings.size(), Entity::BuildingTypes.size());
    for (EntityType type : Entity::BuildingTypes) {
        const BuildingData* data = m_database->GetBuildingData(type);
        ASSERT_NE(data, nullptr) << platform::EnumToString(type);
        EXPECT_FALSE(data->m_title.empty()) << platform::EnumToString(type);
        // A size of 0 on either side makes the product 0 and fails.
        EXPECT_GT(data->m_tileSizeX * data->m_tileSizeY, 0) << platform::EnumToString(type);
        for (const auto& [number, level] : data->BuildingLevels()) {
            // The number of variants is set once per building while the looks are listed per
            // level, so each level must list enough of them; more are allowed.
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
            // A type whose levels are fine but for one still fails, since the car parks are
            // counted level by level; the message names the level.
            EXPECT_GT(level->m_carParks.Count(), 0) << platform::EnumToString(type) << " level " << number;
        }
    }
    for (EntityType type : Entity::WorkplacePowerBuildingTypes) {
        EXPECT_TRUE(m_database->GetBuildingData(type)->IsPowerProducingBuilding());
    }
}

// Each upgrade must be worth its price: it costs more and yields more than the level before.
TEST_F(BuildingTableTest, EachLevelCostsMoreAndYieldsMoreThanTheOneBefore) {
    // The first level has nothing before it, so it is held just to a price above 0. From the
    // second on, the price must rise strictly.
    for (EntityType type : Entity::CardBuildingTypes) {
        const BuildingData* data = m_database->GetBuildingData(type);
        ASSERT_NE(data, nullptr);
        const BuildingLevel* previous = nullptr;
        for (const auto& [number, level] : data->BuildingLevels()) {
            const std::string label = platform::EnumToString(type) + " level " + std::to_string(number);
            EXPECT_GT(level->m_cost.m_priceCoins, 0) << label;
            if (previous != nullptr) {
                EXPECT_GT(level->m_cost.m_priceCoins, previous->m_cost.m_priceCoins) << label;
                // Each rate may stay the same on its own, because an upgrade may improve something
                // else; the sum below decides whether it yields more at all.
                EXPECT_GE(level->MaxCoinProductionRate(), previous->MaxCoinProductionRate()) << label;
                EXPECT_GE(level->MaxResourceProductionRate(), previous->MaxResourceProductionRate()) << label;
                // Adds coin rate, resource rate, car parks and the coins collected on building
                // into one score that must rise strictly. With unchanged rates, one more car park
                // is enough; with all four unchanged the level fails. The score mixes units, so it
                // shows that something grew and not by how much.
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

// An upgrade that paid less per citizen than the level below, or took more cards for its bay than a new
// building, would never be worth buying: a second house would always win.
TEST_F(BuildingTableTest, EveryUpgradeOfAHomeWorkplaceOrParkPaysMorePerCitizenThanTheLevelBelow) {
    // The lambda is generic so that it takes each family whatever its container type. A failed
    // ASSERT inside it returns from the lambda alone, so the families after it are still checked.
    const auto checkFamily = [this](const auto& family) {
        for (EntityType type : family) {
            const BuildingData* data = m_database->GetBuildingData(type);
            ASSERT_NE(data, nullptr);
            const BuildingLevel* previous = nullptr;
            for (const auto& [number, level] : data->BuildingLevels()) {
                const std::string label = platform::EnumToString(type) + " level " + std::to_string(number);
                if (previous != nullptr) {
                    // Coins per citizen must rise strictly, while resources per citizen may stay
                    // level, as they do for a building that yields none at either level.
                    EXPECT_GT(level->CoinProductionRatePerCitizen(), previous->CoinProductionRatePerCitizen())
                        << label;
                    EXPECT_GE(level->ResourceProductionRatePerCitizen(),
                              previous->ResourceProductionRatePerCitizen())
                        << label;
                    // Cards are limited just where the upgrade adds bays, at two cards a bay:
                    // going from 2 to 4 bays may cost up to 4 cards. An upgrade without new bays
                    // has no card limit here.
                    const int addedBays = level->m_carParks.Count() - previous->m_carParks.Count();
                    if (addedBays > 0) {
                        EXPECT_LE(level->m_cost.m_priceCards, 2 * addedBays) << label;
                    }
                }
                previous = level;
            }
        }
    };
    checkFamily(Entity::HouseBuildingTypes);
    checkFamily(Entity::WorkplaceBuildingTypes);
    checkFamily(Entity::RecreationBuildingTypes);

    // The cottage's first upgrade pays its price back in minutes at full occupancy, not in over an hour.
    const BuildingData* cottage = m_database->GetBuildingData(EntityType::House1);
    ASSERT_NE(cottage, nullptr);
    const BuildingLevel* first = cottage->GetBuildingLevel(1);
    const BuildingLevel* second = cottage->GetBuildingLevel(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const float addedRate = second->MaxCoinProductionRate() - first->MaxCoinProductionRate();
    // Guards the division below: a rate of 0 has no payback time, and a negative one would give a
    // negative time that passes the limit.
    ASSERT_GT(addedRate, 0.0f);
    // Price divided by the added coins per second is the payback time in seconds, held under 600.
    // An upgrade of 300 coins that adds 1 coin per second takes 300 seconds and would pass.
    EXPECT_LT(static_cast<float>(second->m_cost.m_priceCoins) / addedRate, 10.0f * 60.0f);
    // Coins only: a house card buys two homes, so the upgrade wins once coins are there.
    EXPECT_EQ(second->m_cost.m_priceCards, 0);
}

// An attraction's store is seconds taken off the next citizen's wait, shown in tenths of an hour: a store
// of seconds reads "0.0hrs" and brings nobody sooner.
TEST_F(BuildingTableTest, AttractionStoresHoldAtLeastHalfAnHourInWholeTenthsAndEveryUpgradeBoosts) {
    for (EntityType type : Entity::AttractionBuildingTypes) {
        const BuildingData* data = m_database->GetBuildingData(type);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->m_resourceType, ResourceType::Attraction);
        const BuildingLevel* previous = nullptr;
        for (const auto& [number, level] : data->BuildingLevels()) {
            const std::string label = platform::EnumToString(type) + " level " + std::to_string(number);
            const int store = level->m_resourceSupply.m_productionCapacity;
            // The store is in seconds: 1800 is half an hour and 360 is a tenth of an hour. A store
            // of 2160 reads as 0.6 hours and passes both checks; 2000 is large enough but leaves
            // 200 over, so it fails the second.
            EXPECT_GE(store, 1800) << label;
            EXPECT_EQ(store % 360, 0) << label;
            if (previous != nullptr) {
                // Compares the text the player sees, not the raw numbers, so a gain too small to
                // show counts as none. Stores in steps of 360 differ by at least a tenth of an
                // hour unless they are equal.
                EXPECT_NE(BuildingStatusRules::AttractionBoostText(
                              previous->m_resourceSupply.m_productionCapacity, store),
                          "+0.0hr Boost")
                    << label;
            }
            previous = level;
        }
    }
}

// Ordinary JSON tools refuse a byte-order mark; the loader still skips one (saved games are written with it).
TEST(ContentFilesTest, TheShippedTablesArePlainUtf8AndTheLoaderStillAcceptsAMark) {
    for (const char* name : {"buildings.json", "expansion.json", "resources.json", "shop.json"}) {
        const std::string path =
            platform::Paths::Combine(platform::Paths::Combine(platform::Paths::DataPath(), "data"), name);
        // Binary mode hands over the bytes as they are stored, so a mark at the start cannot be
        // lost on the way to the check.
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        const std::string head(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(head.empty()) << path;
        // A byte-order mark would make the first byte 0xEF, so asking for the brace rules it out,
        // along with any leading blank.
        EXPECT_EQ(head.front(), '{') << path;
    }
    const test_support::TempFolder folder("table");
    const std::string marked = (folder.Path() / "marked.json").string();
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Read opens the file. The last hex escape stops at the brace, which is not a hex
    // digit, leaving three mark bytes in front of the JSON.
    std::ofstream(marked, std::ios::binary)
        << "\xEF\xBB\xBF{\"Types\": [{\"EntityType\": \"House2\", \"Title\": \"Hut\"}]}";
    const auto rows = BuildingTable::Read(marked);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Title, "Hut");
}

// A wrong type in one field drops that record and no other. The log names it by its place in the
// input, 0, while the result closes up, so the second record becomes rows[0].
TEST(BuildingTableParseTest, ARecordThatDoesNotReadIsLoggedAndSkipped) {
    // The errors below are expected, so they are kept off the console; the capture still receives
    // them for the checks.
    platform::Log::SetConsoleEnabled(false);
    platform::LogCapture log;
    const auto rows = BuildingTable::Parse(
        R"({"Types": [{"EntityType": "House1", "TileSizeX": "wide"}, {"EntityType": "House2", "Title": "Hut"}]})",
        "test");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Title, "Hut");
    EXPECT_TRUE(log.ContainsPrefix("bad building record 0 in test: "));
    // Valid JSON of the wrong shape gives an empty result and a log line, which carries the label
    // passed as the second argument.
    EXPECT_TRUE(BuildingTable::Parse("[1, 2]", "list").empty());
    EXPECT_TRUE(log.Contains("building table list has no Types array: not a JSON object: an array"));
    platform::Log::SetConsoleEnabled(true);
}

} // namespace
