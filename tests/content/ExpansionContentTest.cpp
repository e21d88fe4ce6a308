/*
 * Checks the expansion zones and their prices from the table text to the farms on the map. The
 * fixture prepares a map, the price tiers and the shipped table but installs nothing, so each test
 * decides what to install and when. The usual order is to install the table, reset the tiers for a
 * new game, and then look at zone buildings and costs. One test compares the layout with a saved
 * city instead and needs no installation.
 */
#include "content/expansion/ExpansionContent.h"

#include "buildings/Building.h"
#include "content/GameScenes.h"
#include "content/ShippedBuildingTable.h"
#include "core/Entity.h"
#include "core/Utils.h"
#include "game/GameState.h"
#include "map/ExpansionZones.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"

#include <map>
#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

namespace {

// The shipped zone table installed on a map with the shipped building table, as the main scene does it.
class ExpansionContentTest : public ShippedBuildingTable {
protected:
    // The base set-up comes first, so the building table is in place before a map exists.
    void SetUp() override {
        ShippedBuildingTable::SetUp();
        {
            // The inner block ends the scope right after the map is made, so the map has woken
            // before a test installs zones. One test below makes its own map to cover the other
            // order.
            platform::ConstructionScope scope;
            map = platform::GameObject::Create("Map")->AddComponent<Map>();
        }
        tiers = platform::GameObject::Create("ExpansionTiers")->AddComponent<ExpansionTiers>();
        table = ExpansionContent::Read(ExpansionContent::TablePath());
    }

    // Plain pointers to components of game objects that the fixture does not delete itself; a test
    // that replaces the map must also set this pointer anew.
    Map* map = nullptr;
    ExpansionTiers* tiers = nullptr;
    ExpansionTable table;
};

TEST_F(ExpansionContentTest, TheShippedZonesRingTheStartingAreaAndArePricedSteeplyForEveryZone) {
    ExpansionContent::Install(table, *map, *tiers);
    tiers->ResetForNewGame();
    // Searches messages of all levels, so even a warning that mentions expansion fails.
    for (const std::string& message : m_log.Messages()) {
        EXPECT_EQ(message.find("expansion"), std::string::npos) << message;
        EXPECT_EQ(message.find("can't land"), std::string::npos) << message;
    }
    ASSERT_GE(table.Zones.size(), 12u);

    // Each zone building carries its zone number in m_extraData. The set counts a zone once
    // however many farms it has, so the sizes differ as soon as a zone has no building on the map.
    std::set<int> zones;
    for (Building* building : ExpansionZones::AllZoneBuildings()) {
        zones.insert(building->m_extraData);
        EXPECT_TRUE(building->Landed()) << building->GetGameObject()->GetName();
        EXPECT_TRUE(map->IsInPlayGrid(building->TilePos(), building->TileSize()));
    }
    EXPECT_EQ(zones.size(), table.Zones.size()) << "every zone laid out, none overlapping another";
    // The start road and the land around it stay free; the first zones border it.
    EXPECT_EQ(map->GetBuilding(Map::kStartingRoadTile), nullptr);
    // Zone 1 touches the area open at the start and zone 17 does not; both numbers must exist in
    // the shipped table, as front() needs a building.
    EXPECT_TRUE(ExpansionZones::IsNextToBuildArea(*ExpansionZones::GetZoneBuildings(1).front()));
    EXPECT_FALSE(ExpansionZones::IsNextToBuildArea(*ExpansionZones::GetZoneBuildings(17).front()))
        << "outer zones open only after the inner ones";

    for (const auto* costs :
         {&tiers->m_smallZoneCosts, &tiers->m_mediumZoneCosts, &tiers->m_largeZoneCosts}) {
        // There must be a price for each zone in each of the three lists, because zones beyond the
        // end of a list cannot be bought.
        ASSERT_GE(costs->size(), table.Zones.size());
        for (size_t i = 1; i < costs->size(); ++i) {
            // Whole-number arithmetic with a strict comparison: after 100 coins the limit is 100 *
            // 6 / 5 = 120, so the next price must be at least 121.
            EXPECT_GT((*costs)[i].coins, (*costs)[i - 1].coins * 6 / 5)
                << "each zone a fifth dearer than the last: " << i;
            // The required population may stay the same from one zone to the next but must not
            // fall.
            EXPECT_GE((*costs)[i].population, (*costs)[i - 1].population) << i;
        }
    }
}

TEST_F(ExpansionContentTest, ZonesInstalledWhileTheSceneIsStillBuiltLandOnTheirTiles) {
    // The fixture's map has already woken, so it is removed and a new one made within the scope
    // below.
    platform::DestroyImmediate(map->GetGameObject());
    {
        // The main scene installs the layout before the map has woken.
        platform::ConstructionScope scope;
        map = platform::GameObject::Create("Map")->AddComponent<Map>();
        // Still inside the scope, unlike in the other tests; the map wakes after the layout has
        // been installed, and the farms must reach their tiles all the same.
        ExpansionContent::Install(table, *map, *tiers);
    }
    tiers->ResetForNewGame();
    const ExpansionTable::BuildingRow& first = table.Zones.front().Buildings.front();
    const std::vector<Building*> zone = ExpansionZones::GetZoneBuildings(table.Zones.front().Zone);
    ASSERT_FALSE(zone.empty());
    // Compares the first building found in the first zone with the first row of that zone in the
    // table.
    EXPECT_EQ(zone.front()->TilePos(), first.TilePos);
    EXPECT_FALSE(m_log.Contains(platform::LogLevel::Error,
                                "can't land building at location " + first.TilePos.ToString()));
}

TEST_F(ExpansionContentTest, TheTitleScreenCityCarriesTheLaidOutZones) {
    const std::string path = platform::Paths::Combine(GameScenes::SaveGamesFolder(), "TitleScreen.json");
    auto text = Utils::ReadStringFromFile(path);
    ASSERT_TRUE(text);
    std::string reason;
    const auto saved = platform::FromJsonText<GameState::Snapshot>(text.Value(), &reason);
    ASSERT_TRUE(saved) << reason;
    // Both sides are reduced to tuples of zone, type, tile x, tile y and heading. As sets they
    // ignore order, and comparing them finds a farm missing from either the save or the layout.
    std::set<std::tuple<int, std::string, int, int, int>> inSave;
    // A save without a building list counts as an empty one, so the comparison at the end fails
    // with a clear difference instead of reading a missing value.
    for (const Building::Snapshot& building :
         saved->Map.Buildings.value_or(std::vector<Building::Snapshot>{})) {
        // The save holds other buildings too; just the expansion farms belong in the comparison.
        if (Entity::IsExpansionZone(Entity::GetEntityType(building.EntityType))) {
            inSave.emplace(building.ExtraData, building.EntityType, building.TilePos.x, building.TilePos.y,
                           building.Heading);
        }
    }
    std::set<std::tuple<int, std::string, int, int, int>> inLayout;
    for (const ExpansionTable::ZoneRow& zone : table.Zones) {
        for (const ExpansionTable::BuildingRow& row : zone.Buildings) {
            inLayout.emplace(zone.Zone, row.EntityType, row.TilePos.x, row.TilePos.y, row.Heading);
        }
    }
    EXPECT_EQ(inSave, inLayout);
}

// The small price list has a value of -5 and the medium one is empty, so both fall back, while the
// large one stays. Zone 1 keeps FarmA and loses the unknown unlock. The second zone 1 is refused
// for its number. Zone 2 loses House1, which is no farm, and FarmC, whose x of 125 is off the map.
TEST_F(ExpansionContentTest, BadRowsAreLoggedAndSkippedAndABadPriceListFallsBackToTheBuiltInOne) {
    const std::string text = R"({
        "SmallZoneCosts": [{"Coins": 10, "Cards": 0, "Population": 1}, {"Coins": -5, "Cards": 0, "Population": 1}],
        "MediumZoneCosts": [],
        "LargeZoneCosts": [{"Coins": 70, "Cards": 1, "Population": 2}],
        "Zones": [
            {"Zone": 1, "Buildings": [{"EntityType": "FarmA", "TilePos": {"x": 30, "y": 41}, "Heading": 0}],
             "Unlocks": ["House3", "Nonsense"]},
            {"Zone": 1, "Buildings": [{"EntityType": "FarmB", "TilePos": {"x": 40, "y": 41}, "Heading": 0}]},
            {"Zone": 2, "Buildings": [{"EntityType": "House1", "TilePos": {"x": 50, "y": 41}, "Heading": 0},
                                      {"EntityType": "FarmC", "TilePos": {"x": 125, "y": 41}, "Heading": 0}]}
        ]
    })";
    ExpansionContent::Install(ExpansionContent::Parse(text, "test"), *map, *tiers);
    tiers->ResetForNewGame();
    const std::vector<ExpansionTiers::ExpansionCost> defaults = ExpansionContent::DefaultCosts();
    EXPECT_EQ(tiers->m_smallZoneCosts, defaults);
    EXPECT_EQ(tiers->m_mediumZoneCosts, defaults);
    EXPECT_EQ(tiers->m_largeZoneCosts, (std::vector<ExpansionTiers::ExpansionCost>{{70, 1, 2}}));
    for (const char* message : {
             "expansion price list SmallZoneCosts is empty or has a negative value: using the built-in list",
             "expansion price list MediumZoneCosts is empty or has a negative value: using the built-in list",
             "expansion zone 1: unlock Nonsense is not a building card",
             "expansion zone number 1 is negative or used twice",
             "expansion zone 2: House1 is not an expansion farm",
             "expansion zone 2: FarmC at (125, 41) lies off the map",
         }) {
        EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error, message)) << message;
    }
    // The 1 is the length of the large list that was kept. The 3 counts the zone rows as written,
    // including the refused duplicate and the zone that ends up without a farm.
    EXPECT_TRUE(m_log.Contains(
        platform::LogLevel::Warning,
        "expansion price lists hold 1 entries for 3 zones: the zones past the end cannot be bought"));
    const std::vector<Building*> laidOut = ExpansionZones::AllZoneBuildings();
    // FarmA is the one building left of the four in the text.
    ASSERT_EQ(laidOut.size(), 1u);
    EXPECT_EQ(laidOut[0]->m_entityType, EntityType::FarmA);
}

// The text is valid JSON, but a number stands where the list of zones belongs. The table is
// refused as a whole, and installing the result still gives a usable game with prices and no
// zones.
TEST_F(ExpansionContentTest, AnUnreadableTableGivesNoZonesAndTheBuiltInPrices) {
    ExpansionContent::Install(ExpansionContent::Parse("{\"Zones\": 3}", "broken"), *map, *tiers);
    EXPECT_TRUE(m_log.ContainsPrefix("expansion table rejected: broken: "));
    tiers->ResetForNewGame();
    EXPECT_TRUE(ExpansionZones::AllZoneBuildings().empty());
    EXPECT_EQ(tiers->m_smallZoneCosts, ExpansionContent::DefaultCosts());
}

} // namespace
