#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "dialogs/UIShop.h"
#include "map/Map.h"
#include "progression/Currency.h"
#include "support/Scenario.h"

#include <gtest/gtest.h>

namespace {

using scenario::Scenario;

// Beside the starting road: the house's front bay faces the top row of the play grid.
constexpr Vector2i kHouseTile{64, 81};

struct Purse {
    int Coins;
    int Cards;
};

Purse Held() {
    return {Currency::Instance->Coins(), UIShop::Instance->GetCardCount(EntityType::House1)};
}

// Places a house from the shop through the placement tool and lets go of it at the tile.
void PlaceHouse(Scenario& scenario) {
    scenario.RunFrameCalling([] {
        UIShop::Instance->AddCards(EntityType::House1, 1);
        Currency::Instance->SetCoins(Currency::Instance->Coins() + 100, true);
        BuildingPlacement::Instance->SpawnBuildingFromShop(EntityType::House1, false);
        Building* house = BuildingPlacement::Instance->SelectedBuildingForEdit();
        ASSERT_NE(house, nullptr);
        house->Move(kHouseTile);
        ASSERT_TRUE(house->Landable());
    });
}

TEST(PlaceHouseTest, AHousePlacedBesideTheStartingRoadIsConnectedPaidOnceAndKeptAcrossAReload) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    PlaceHouse(scenario);
    const Purse before = Held();
    scenario.RunFrameCalling([] { BuildingPlacement::Instance->ConfirmPlacement(); });
    scenario.RunFrames(90);
    Building* house = Map::Instance->GetBuilding(kHouseTile);
    ASSERT_NE(house, nullptr);
    EXPECT_TRUE(house->IsConnectedToCity);
    EXPECT_EQ(Held().Coins, before.Coins - 100);
    EXPECT_EQ(Held().Cards, before.Cards - 1);

    ASSERT_TRUE(scenario.LeaveToTitleScreen());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    house = Map::Instance->GetBuilding(kHouseTile);
    ASSERT_NE(house, nullptr);
    EXPECT_TRUE(house->Landed());
    EXPECT_TRUE(house->IsConnectedToCity);
    EXPECT_NE(Map::Instance->GetRoad(kHouseTile + Vector2i{0, 1}), nullptr) << "its driveway road";
    EXPECT_EQ(Held().Coins, before.Coins - 100);
    EXPECT_EQ(Held().Cards, before.Cards - 1);
}

// Quitting while the house still falls must not save a building that was never paid for.
TEST(PlaceHouseTest, LeavingTheCityMidDropKeepsTheHouseAndChargesItOnce) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    PlaceHouse(scenario);
    const Purse before = Held();
    scenario.RunFrameCalling([] { BuildingPlacement::Instance->ConfirmPlacement(); });
    scenario.RunFrames(5);
    ASSERT_TRUE(Map::Instance->GetBuilding(kHouseTile)->IsAnimatingLiftDrop());

    ASSERT_TRUE(scenario.LeaveToTitleScreen());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    Building* house = Map::Instance->GetBuilding(kHouseTile);
    ASSERT_NE(house, nullptr);
    EXPECT_TRUE(house->Landed());
    EXPECT_EQ(Held().Coins, before.Coins - 100);
    EXPECT_EQ(Held().Cards, before.Cards - 1);
}

} // namespace
