#include "buildings/Building.h"
#include "dialogs/UIShop.h"
#include "game/GameState.h"
#include "map/Map.h"
#include "platform/storage/JsonText.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"
#include "support/SaveFiles.h"
#include "support/Scenario.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::Json;
using scenario::Scenario;

constexpr int kMax = std::numeric_limits<int>::max();

// A level-1 city past its tutorial with a house, a power plant, a card and a few shop cards, all sound.
Json SoundCity() {
    GameState::Snapshot record;
    record.Version = GameState::SaveGameVersion;
    record.GameLevel = 1;
    Json city = platform::ToJson(record);
    city["Map"]["Buildings"] = Json::array({{{"SpawnId", 5},
                                             {"EntityType", "House2"},
                                             {"Variant", 0},
                                             {"Level", 1},
                                             {"TilePos", {{"x", 60}, {"y", 60}}},
                                             {"Heading", 0},
                                             {"ResourceProduction", 0.0},
                                             {"CoinProduction", 2.0}},
                                            {{"SpawnId", 6},
                                             {"EntityType", "WorkplacePower1"},
                                             {"Variant", 0},
                                             {"Level", 1},
                                             {"TilePos", {{"x", 66}, {"y", 60}}},
                                             {"Heading", 0},
                                             {"ResourceProduction", 4.0},
                                             {"CoinProduction", 0.0}}});
    city["CardManager"]["m_cardData"] =
        Json::array({{{"m_state", 2}, {"m_key", 2001}, {"m_viewed", true}, {"m_level", 0}}});
    city["Shop"]["Cards"] = {{"EntityTypes", {"House1", "House2"}}, {"Vals", {3, 4}}};
    city["Currency"] = {{"Coins", 500}, {"Gems", 7}, {"ExpansionCards", 1}};
    return city;
}

const Building* BuildingOf(int64_t spawnId) {
    return Map::Instance != nullptr ? Map::Instance->GetBuilding(spawnId) : nullptr;
}

struct Hostile {
    const char* Name;
    void (*Damage)(Json& city);
    // The one line that names the record and the value.
    const char* Line;
    // What the city holds instead.
    void (*Check)();
};

class HostileRecordTest : public testing::TestWithParam<Hostile> {};

// A repair that says nothing makes a damaged city look healthy; each one logs the record and the value.
TEST_P(HostileRecordTest, IsRepairedOrDroppedWithOneLineAndTheCityLoads) {
    const Hostile& hostile = GetParam();
    Scenario scenario;
    Json city = SoundCity();
    hostile.Damage(city);
    std::ofstream(scenario.DataDir() / "Game1.json", std::ios::binary) << platform::DumpJson(city);
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));

    if (hostile.Line[0] != '\0') {
        EXPECT_EQ(scenario.CountMessagesStartingWith(hostile.Line), 1) << hostile.Line;
    } else {
        for (const char* repair : {"saved building", "saved Currency", "[CardManager]", "EntityType \""})
            EXPECT_EQ(scenario.CountMessagesStartingWith(repair), 0) << repair;
    }
    EXPECT_EQ(scenario.CountMessagesStartingWith("not spawning building"), 0);
    EXPECT_TRUE(scenario.Log().ContainsPrefix("loaded user savegame: "));
    EXPECT_TRUE(test_support::RejectedFiles(scenario.DataDir(), "Game1.json").empty());
    hostile.Check();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileRecordTest,
    testing::Values(
        Hostile{"SoundCitySaysNothing", [](Json&) {}, "",
                [] {
                    ASSERT_NE(BuildingOf(5), nullptr);
                    EXPECT_EQ(BuildingOf(5)->m_coinProduction, 2.0f);
                    EXPECT_EQ(UIShop::Instance->GetCardCount(EntityType::House2), 4);
                }},
        Hostile{"LevelZero", [](Json& c) { c["Map"]["Buildings"][0]["Level"] = 0; },
                "saved building [5-House2] Level 0 is not a level of its type: using 1",
                [] {
                    ASSERT_NE(BuildingOf(5), nullptr);
                    EXPECT_EQ(BuildingOf(5)->m_level, 1);
                }},
        Hostile{"LevelBeyondTheLast", [](Json& c) { c["Map"]["Buildings"][0]["Level"] = 99; },
                "saved building [5-House2] Level 99 is not a level of its type: using ",
                [] {
                    ASSERT_NE(BuildingOf(5), nullptr);
                    EXPECT_LT(BuildingOf(5)->m_level, 99);
                }},
        Hostile{"VariantBelowZero", [](Json& c) { c["Map"]["Buildings"][0]["Variant"] = -1; },
                "saved building [5-House2] Variant -1 is not a look of its type: using 0",
                [] {
                    ASSERT_NE(BuildingOf(5), nullptr);
                    EXPECT_EQ(BuildingOf(5)->m_variant, 0);
                }},
        Hostile{"VariantBeyondTheLast", [](Json& c) { c["Map"]["Buildings"][0]["Variant"] = 99; },
                "saved building [5-House2] Variant 99 is not a look of its type: using ",
                [] {
                    ASSERT_NE(BuildingOf(5), nullptr);
                    EXPECT_LT(BuildingOf(5)->m_variant, 99);
                }},
        Hostile{"StoreFarBelowZero", [](Json& c) { c["Map"]["Buildings"][1]["ResourceProduction"] = -1e30; },
                "saved building [6-WorkplacePower1] ResourceProduction ",
                [] {
                    ASSERT_NE(BuildingOf(6), nullptr);
                    EXPECT_GE(BuildingOf(6)->m_resourceProduction, 0.0f);
                }},
        Hostile{"CoinStoreBelowZero", [](Json& c) { c["Map"]["Buildings"][0]["CoinProduction"] = -3.5; },
                "saved building [5-House2] CoinProduction -3.5 is not a store: dropped",
                [] {
                    ASSERT_NE(BuildingOf(5), nullptr);
                    EXPECT_GE(BuildingOf(5)->m_coinProduction, 0.0f);
                }},
        Hostile{"TypeWithATrailingSpace", [](Json& c) { c["Map"]["Buildings"][0]["EntityType"] = "House2 "; },
                "EntityType \"House2 \" read as House2",
                [] {
                    ASSERT_NE(BuildingOf(5), nullptr);
                    EXPECT_EQ(BuildingOf(5)->m_entityType, EntityType::House2);
                }},
        Hostile{"NegativeCoins", [](Json& c) { c["Currency"]["Coins"] = -40; },
                "saved Currency.Coins -40 is negative: using 0",
                [] {
                    EXPECT_EQ(Currency::Instance->TakeSnapshot().Coins, 0);
                }},
        Hostile{"NegativeGems", [](Json& c) { c["Currency"]["Gems"] = -1; },
                "saved Currency.Gems -1 is negative: using 0",
                [] {
                    EXPECT_EQ(Currency::Instance->TakeSnapshot().Gems, 0);
                }},
        Hostile{"CardLevelBelowZero", [](Json& c) { c["CardManager"]["m_cardData"][0]["m_level"] = -5; },
                "[CardManager] saved card [House2] m_level -5 is not a card level: using 0",
                [] {
                    EXPECT_EQ(CardManager::Instance->GetCardLevel(EntityType::House2), 0);
                }},
        Hostile{"CardLevelAtTheLimit", [](Json& c) { c["CardManager"]["m_cardData"][0]["m_level"] = kMax; },
                "[CardManager] saved card [House2] m_level 2147483647 is not a card level: using 0",
                [] {
                    EXPECT_EQ(CardManager::Instance->GetCardLevel(EntityType::House2), 0);
                }},
        Hostile{"CardOfATypeWithoutCards",
                [](Json& c) {
                    c["CardManager"]["m_cardData"].push_back(
                        {{"m_state", 2}, {"m_key", 700}, {"m_viewed", true}, {"m_level", 0}});
                },
                "[CardManager] skipped saved card of [Citizen1_1], which has no card",
                [] {
                    const auto snapshot = CardManager::Instance->TakeSnapShot();
                    for (const CardManager::CardData& card : *snapshot.m_cardData)
                        EXPECT_NE(card.m_key, EntityType::Citizen1_1);
                }},
        Hostile{"MoreShopTypesThanValues",
                [](Json& c) { c["Shop"]["Cards"]["EntityTypes"].push_back("House3"); },
                "3 keys but 2 values: 1 unpaired keys dropped (at Shop.Cards)",
                [] {
                    EXPECT_EQ(UIShop::Instance->GetCardCount(EntityType::House2), 4);
                    EXPECT_EQ(UIShop::Instance->GetCardCount(EntityType::House3), 0);
                }}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
